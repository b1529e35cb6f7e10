-- The second database: saturated steam by temperature, one row per 1 ℃ from 0 to 373 ℃
-- (id ascending with t and p). Rows computed by tools/proptables (db/PROPERTY_TABLES.md).
CREATE TABLE IF NOT EXISTS bhzqmd17 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    md REAL,                -- density of saturated steam, kg/m³
    t REAL,                 -- temperature, ℃
    p REAL,                 -- saturation pressure, MPa
    br REAL,                -- specific volume, m³/kg
    bh REAL,                -- specific enthalpy, kJ/kg
    ds REAL,                -- isentropic exponent
    nd REAL                 -- dynamic viscosity, mPa·s (shown ×1000 in µPa·s)
);
CREATE INDEX IF NOT EXISTS idx_bhzqmd17_t ON bhzqmd17 (t);
