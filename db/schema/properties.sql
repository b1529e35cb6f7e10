-- Water, steam and natural-gas reference tables. Their rows are computed at build time by
-- tools/proptables from db/reference; db/PROPERTY_TABLES.md gives the method of each.

-- Saturated steam, one row per 1 ℃ from 0 to 373 ℃ (id ascending with t and yl).
CREATE TABLE IF NOT EXISTS bhzqbh (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    bh REAL,                -- specific enthalpy of saturated steam, kJ/kg
    t REAL,                 -- temperature, ℃
    yl REAL                 -- saturation pressure, MPa
);
CREATE INDEX IF NOT EXISTS idx_bhzqbh_t ON bhzqbh (t);

-- Superheated steam (and compressed water where the temperature is below boiling): specific
-- enthalpy in kJ/kg, one row per tabulated temperature, one column per pressure: "y" + digits,
-- digits beginning with 0 read as 0.<rest> MPa (y05 = 0.5 MPa), others as whole MPa.
CREATE TABLE IF NOT EXISTS grzqbh (
    t REAL,                 -- temperature, ℃
    y01 REAL,
    y02 REAL,
    y03 REAL,
    y04 REAL,
    y05 REAL,
    y06 REAL,
    y07 REAL,
    y08 REAL,
    y09 REAL,
    y1 REAL,
    y2 REAL,
    y3 REAL,
    y4 REAL,
    y5 REAL,
    y6 REAL,
    y7 REAL,
    y8 REAL,
    y9 REAL,
    y10 REAL,
    y11 REAL,
    y12 REAL,
    y13 REAL,
    y14 REAL,
    y15 REAL,
    y16 REAL,
    y17 REAL,
    y18 REAL,
    y19 REAL,
    y20 REAL,
    y21 REAL,
    y22 REAL
);

-- Superheated steam (and compressed water below boiling): density in kg/m³, one row per
-- pressure, one column per temperature "t" + ℃, 20 ℃ apart.
CREATE TABLE IF NOT EXISTS grzqmd (
    yl REAL,                -- pressure, MPa (numeric, so that ordering by yl is numeric)
    t150 REAL,
    t170 REAL,
    t190 REAL,
    t210 REAL,
    t230 REAL,
    t250 REAL,
    t270 REAL,
    t290 REAL,
    t310 REAL,
    t330 REAL,
    t350 REAL,
    t370 REAL,
    t390 REAL,
    t410 REAL,
    t430 REAL,
    t450 REAL,
    t470 REAL,
    t490 REAL,
    t510 REAL,
    t530 REAL,
    t550 REAL,
    t570 REAL,
    t590 REAL
);

-- Water at 0.6 MPa and at 1.6 MPa, one row per 1 ℃ from 0 ℃ up to boiling.
CREATE TABLE IF NOT EXISTS smd06 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    md REAL,                -- density, kg/m³
    t REAL,                 -- temperature, ℃
    p REAL,                 -- pressure, MPa
    h REAL                  -- specific enthalpy, kJ/kg
);
CREATE TABLE IF NOT EXISTS smd16 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    md REAL,
    t REAL,
    p REAL,
    h REAL
);

-- Natural-gas components for the summation-factor method (ISO 6976:1995 data): molar mass,
-- compressibility factor and summation factor at the metering temperatures 0, 15 and 20 ℃, and
-- ideal superior (lxtg) and inferior (lxtd) calorific values on a volume basis, MJ/m³, named by
-- combustion temperature then metering temperature (lxtg2520: combustion 25 ℃, metering 20 ℃).
CREATE TABLE IF NOT EXISTS newgas (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    isck INTEGER DEFAULT 0, -- selected in the component picker
    mc TEXT,                -- component name
    mol REAL,               -- molar mass, kg/kmol
    z0 REAL, z15 REAL, z20 REAL,
    b0 REAL, b15 REAL, b20 REAL,
    lxtg00 REAL,
    lxtg150 REAL,
    lxtg250 REAL,
    lxtg1515 REAL,
    lxtg2020 REAL,
    lxtg2520 REAL,
    lxtd00 REAL,
    lxtd150 REAL,
    lxtd250 REAL,
    lxtd1515 REAL,
    lxtd2020 REAL,
    lxtd2520 REAL
);
