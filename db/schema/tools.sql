-- Tables of the density query window. grzqmdnew is computed at build time by tools/proptables
-- (db/PROPERTY_TABLES.md gives the method); oil ships empty (see the README).

-- Superheated steam (and compressed water below boiling), one row per pressure of grzqmd and,
-- for each temperature column of grzqmd, five properties named by a prefix and the same
-- digits: bh specific enthalpy kJ/kg, bs specific entropy kJ/(kg·K), ss speed of sound m/s,
-- ds isentropic exponent, nd dynamic viscosity 10⁻⁶ Pa·s.
CREATE TABLE IF NOT EXISTS grzqmdnew (
    yl REAL,                -- pressure, MPa (numeric, so that ordering by yl is numeric)
    bh150 REAL, bs150 REAL, ss150 REAL, ds150 REAL, nd150 REAL,
    bh170 REAL, bs170 REAL, ss170 REAL, ds170 REAL, nd170 REAL,
    bh190 REAL, bs190 REAL, ss190 REAL, ds190 REAL, nd190 REAL,
    bh210 REAL, bs210 REAL, ss210 REAL, ds210 REAL, nd210 REAL,
    bh230 REAL, bs230 REAL, ss230 REAL, ds230 REAL, nd230 REAL,
    bh250 REAL, bs250 REAL, ss250 REAL, ds250 REAL, nd250 REAL,
    bh270 REAL, bs270 REAL, ss270 REAL, ds270 REAL, nd270 REAL,
    bh290 REAL, bs290 REAL, ss290 REAL, ds290 REAL, nd290 REAL,
    bh310 REAL, bs310 REAL, ss310 REAL, ds310 REAL, nd310 REAL,
    bh330 REAL, bs330 REAL, ss330 REAL, ds330 REAL, nd330 REAL,
    bh350 REAL, bs350 REAL, ss350 REAL, ds350 REAL, nd350 REAL,
    bh370 REAL, bs370 REAL, ss370 REAL, ds370 REAL, nd370 REAL,
    bh390 REAL, bs390 REAL, ss390 REAL, ds390 REAL, nd390 REAL,
    bh410 REAL, bs410 REAL, ss410 REAL, ds410 REAL, nd410 REAL,
    bh430 REAL, bs430 REAL, ss430 REAL, ds430 REAL, nd430 REAL,
    bh450 REAL, bs450 REAL, ss450 REAL, ds450 REAL, nd450 REAL,
    bh470 REAL, bs470 REAL, ss470 REAL, ds470 REAL, nd470 REAL,
    bh490 REAL, bs490 REAL, ss490 REAL, ds490 REAL, nd490 REAL,
    bh510 REAL, bs510 REAL, ss510 REAL, ds510 REAL, nd510 REAL,
    bh530 REAL, bs530 REAL, ss530 REAL, ds530 REAL, nd530 REAL,
    bh550 REAL, bs550 REAL, ss550 REAL, ds550 REAL, nd550 REAL,
    bh570 REAL, bs570 REAL, ss570 REAL, ds570 REAL, nd570 REAL,
    bh590 REAL, bs590 REAL, ss590 REAL, ds590 REAL, nd590 REAL
);

-- Crude-oil density change per ℃ by density range, for converting a density measured at
-- T to 20 ℃ (t = '20') and from 20 ℃ to 50 ℃ (t = '50').
CREATE TABLE IF NOT EXISTS oil (
    t TEXT,                 -- '20' or '50'
    s1 REAL,                -- lower bound of the density range, t/m³
    e1 REAL,                -- upper bound of the density range, t/m³
    bzs REAL                -- density change per ℃ in that range, t/m³ per ℃
);
