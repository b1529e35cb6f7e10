-- Verification records: the record master szwd of every module, its standards, the temperature and pressure modules' reading tables, the flow totalizer's instantaneous rows, and the report bindings.

-- Verification record master: one row per record of every module, the module told by djlx.
-- Common columns first, then the generic slots whose meaning each module fixes (text unless marked 0/1).
CREATE TABLE IF NOT EXISTS szwd (
    id INTEGER PRIMARY KEY AUTOINCREMENT,       -- record id; fid of every detail row
    djlx TEXT,                                  -- module discriminator
    zsbh TEXT,                                  -- certificate number, JDZ + yymmdd + 3 digits
    jlbh TEXT,                                  -- record number, J + yymm + 4 digits
    xmlx TEXT,                                  -- certificate kind
    cjd INTEGER,                                -- task is a verification (0/1)
    cjz INTEGER,                                -- task is a calibration (0/1)
    cjc INTEGER,                                -- task is a test (0/1)
    wtdw TEXT,                                  -- customer / submitting organisation
    wtdwdz TEXT,                                -- customer address
    sbmc TEXT,                                  -- device name
    xhgg TEXT,                                  -- model and specification
    sbbh TEXT,                                  -- serial number
    zzcj TEXT,                                  -- manufacturer
    nbbh TEXT,                                  -- internal number
    gllb TEXT,                                  -- management category
    lc0 TEXT,                                   -- range lower limit
    lc1 TEXT,                                   -- range upper limit
    lcdw TEXT,                                  -- range unit
    lc TEXT,                                    -- range text
    jddd TEXT,                                  -- place of verification
    yjwj TEXT,                                  -- basis document
    bzbmc TEXT,                                 -- single standard: name
    bzbgg TEXT,                                 -- single standard: model
    bzbbh TEXT,                                 -- single standard: number
    bzbclfw TEXT,                               -- single standard: range
    bzbclbqdd TEXT,                             -- single standard: uncertainty
    bzbclbzzsbh TEXT,                           -- single standard: certificate number
    bzbyxq TEXT,                                -- single standard: certificate validity
    hjwd TEXT,                                  -- ambient temperature
    hjsd TEXT,                                  -- relative humidity
    qtyq TEXT,                                  -- other environmental requirements
    wg TEXT,                                    -- appearance
    jydz TEXT,                                  -- insulation resistance (flow totalizer: quantity-control result)
    jyqd TEXT,                                  -- insulation strength
    cwtz INTEGER,                               -- no adjustment (0/1)
    ctzq INTEGER,                               -- before adjustment (0/1)
    ctzh INTEGER,                               -- after adjustment (0/1)
    jdrq TEXT,                                  -- verification date, yyyy-mm-dd hh:mm:ss
    jsrq TEXT,                                  -- valid until, yyyy-mm-dd hh:mm:ss
    jdry TEXT,                                  -- inspector
    fhry TEXT,                                  -- reviewer
    jdjl TEXT,                                  -- conclusion
    bz TEXT,                                    -- remark
    jddwxxid INTEGER,                           -- jddwxx.id of the verifying organisation
    -- generic slots
    jddj TEXT,
    jdff TEXT,
    fbl TEXT,
    lmd TEXT,
    zdyxwc TEXT,
    yxwc TEXT,
    sjzdwc TEXT,
    xszbdl TEXT,
    dsjszpy TEXT,
    ezhi TEXT,
    jiezhi TEXT,
    fdh TEXT,
    bcfs TEXT,
    sfsj TEXT,
    xh1 TEXT,
    xh2 TEXT,
    sz0 TEXT,
    sz1 TEXT,
    sz2 TEXT,
    sz3 TEXT,
    sz4 TEXT,
    sz5 TEXT,
    sz6 TEXT,
    sz7 TEXT,
    scz0 TEXT,
    scz1 TEXT,
    scz2 TEXT,
    scz3 TEXT,
    scz4 TEXT,
    scz5 TEXT,
    scz6 TEXT,
    scz7 TEXT,
    scz8 TEXT,
    scz9 TEXT,
    bd0 TEXT,
    bd1 TEXT,
    tszd1 TEXT,
    tszd2 TEXT,
    tszd3 TEXT,
    tszd4 TEXT,
    tszd5 TEXT,
    tszd6 TEXT,
    tszd7 TEXT,
    tszd8 TEXT,
    tszd9 TEXT,
    tszd10 TEXT,
    tszd11 TEXT,
    tszd12 TEXT,
    ljrlwd1 TEXT,
    ljrlwd2 TEXT,
    bhgxm TEXT,
    bl0 INTEGER,                                -- check box (0/1)
    bl1 INTEGER,                                -- check box (0/1)
    bl2 INTEGER,                                -- check box (0/1)
    bl3 INTEGER,                                -- check box (0/1)
    bl4 INTEGER,                                -- check box (0/1)
    bl5 INTEGER,                                -- check box (0/1)
    bl6 INTEGER,                                -- check box (0/1)
    szsg INTEGER,                               -- check box (0/1)
    l1cz TEXT,
    l1wc TEXT,
    l1zzz TEXT,
    -- flow totalizer columns
    jcr TEXT,                                   -- flow totalizer
    jyy TEXT,                                   -- flow totalizer
    scxh1 TEXT,                                 -- flow totalizer
    scxh2 TEXT,                                 -- flow totalizer
    xxhqc TEXT,                                 -- flow totalizer
    xxhqcc TEXT,                                -- flow totalizer
    ybxs TEXT,                                  -- flow totalizer
    ljllyl TEXT,                                -- flow totalizer
    ljllwd TEXT,                                -- flow totalizer
    ljrlyl TEXT,                                -- flow totalizer
    l1xh TEXT,                                  -- flow totalizer
    l1sj TEXT,                                  -- flow totalizer
    l1bzz TEXT,                                 -- flow totalizer
    l1csz TEXT,                                 -- flow totalizer
    fzr TEXT,                                   -- flow totalizer
    l2xh TEXT,                                  -- flow totalizer
    l2wd2 TEXT,                                 -- flow totalizer
    l2wd1 TEXT,                                 -- flow totalizer
    l2jssj TEXT,                                -- flow totalizer
    l2bzzzl TEXT,                               -- flow totalizer
    l2bzz TEXT,                                 -- flow totalizer
    l2csz TEXT,                                 -- flow totalizer
    l2zzz TEXT,                                 -- flow totalizer
    l2cz TEXT,                                  -- flow totalizer
    l2wc TEXT,                                  -- flow totalizer
    scxhyl1 TEXT,                               -- flow totalizer
    scxhwd1 TEXT                                -- flow totalizer
);
CREATE INDEX IF NOT EXISTS idx_szwd_djlx_jdrq ON szwd (djlx, jdrq);
CREATE INDEX IF NOT EXISTS idx_szwd_zsbh ON szwd (zsbh);
CREATE INDEX IF NOT EXISTS idx_szwd_jlbh ON szwd (jlbh);
CREATE INDEX IF NOT EXISTS idx_szwd_jsrq ON szwd (jsrq);
-- The list's pages in record order over a wide date range: the module's ids newest first with
-- their dates, read without the rows.
CREATE INDEX IF NOT EXISTS idx_szwd_djlx_id ON szwd (djlx, id, jdrq);
-- The list's keyword search: the module and date of each record the keyword index finds, read
-- by id without the row (an integer first compares faster than the module's name).
CREATE INDEX IF NOT EXISTS idx_szwd_id_djlx_jdrq ON szwd (id, djlx, jdrq);
-- The list's keyword search: every three-character piece of the five searched columns, so a
-- keyword of three characters or more finds its records without reading the others. Kept in
-- step with szwd by the triggers below; it only narrows the rows the list's LIKE test then
-- decides on (its case folding covers more letters than LIKE's), so it never changes the rows.
CREATE VIRTUAL TABLE IF NOT EXISTS szwd_keyword USING fts5(
    sbmc, xhgg, wtdw, zzcj, sbbh, content='szwd', content_rowid='id', tokenize='trigram');
CREATE TRIGGER IF NOT EXISTS szwd_keyword_insert AFTER INSERT ON szwd BEGIN
    INSERT INTO szwd_keyword (rowid, sbmc, xhgg, wtdw, zzcj, sbbh)
    VALUES (new.id, new.sbmc, new.xhgg, new.wtdw, new.zzcj, new.sbbh);
END;
CREATE TRIGGER IF NOT EXISTS szwd_keyword_delete AFTER DELETE ON szwd BEGIN
    INSERT INTO szwd_keyword (szwd_keyword, rowid, sbmc, xhgg, wtdw, zzcj, sbbh)
    VALUES ('delete', old.id, old.sbmc, old.xhgg, old.wtdw, old.zzcj, old.sbbh);
END;
CREATE TRIGGER IF NOT EXISTS szwd_keyword_update AFTER UPDATE OF id, sbmc, xhgg, wtdw, zzcj, sbbh ON szwd BEGIN
    INSERT INTO szwd_keyword (szwd_keyword, rowid, sbmc, xhgg, wtdw, zzcj, sbbh)
    VALUES ('delete', old.id, old.sbmc, old.xhgg, old.wtdw, old.zzcj, old.sbbh);
    INSERT INTO szwd_keyword (rowid, sbmc, xhgg, wtdw, zzcj, sbbh)
    VALUES (new.id, new.sbmc, new.xhgg, new.wtdw, new.zzcj, new.sbbh);
END;

-- The list's count of a date range: the records of each module on each day (the date part of
-- jdrq), kept in step with szwd by the triggers below; the upgrade fills it.
CREATE TABLE IF NOT EXISTS szwd_day_count (
    djlx TEXT NOT NULL,
    day TEXT NOT NULL,                          -- substr(jdrq, 1, 10)
    n INTEGER NOT NULL,
    PRIMARY KEY (djlx, day)
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS szwd_day_count_insert AFTER INSERT ON szwd BEGIN
    INSERT INTO szwd_day_count (djlx, day, n) SELECT new.djlx, substr(new.jdrq, 1, 10), 1
    WHERE new.djlx IS NOT NULL AND new.jdrq IS NOT NULL ON CONFLICT (djlx, day) DO UPDATE SET n = n + 1;
END;
CREATE TRIGGER IF NOT EXISTS szwd_day_count_delete AFTER DELETE ON szwd BEGIN
    UPDATE szwd_day_count SET n = n - 1 WHERE djlx = old.djlx AND day = substr(old.jdrq, 1, 10);
END;
CREATE TRIGGER IF NOT EXISTS szwd_day_count_update AFTER UPDATE OF djlx, jdrq ON szwd BEGIN
    UPDATE szwd_day_count SET n = n - 1 WHERE djlx = old.djlx AND day = substr(old.jdrq, 1, 10);
    INSERT INTO szwd_day_count (djlx, day, n) SELECT new.djlx, substr(new.jdrq, 1, 10), 1
    WHERE new.djlx IS NOT NULL AND new.jdrq IS NOT NULL ON CONFLICT (djlx, day) DO UPDATE SET n = n + 1;
END;

-- Standards used by a verification record, copied from bzj when chosen.
CREATE TABLE IF NOT EXISTS szwd_bzj (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    bzbmc TEXT,                         -- name (50)
    bzbgg TEXT,                         -- model (50)
    bzbbh TEXT,                         -- number (100)
    bzbclfw TEXT,                       -- range (50)
    bzbclbqdd TEXT,                     -- uncertainty or accuracy (30)
    bzbclbzzsbh TEXT,                   -- certificate number (50)
    bzbyxq TEXT                         -- certificate validity (50)
);
CREATE INDEX IF NOT EXISTS idx_szwd_bzj_fid ON szwd_bzj (fid);

-- Point readings, nominal-electrical-value method (digital indicators and displays, custom editions); values kept as the grid shows them.
CREATE TABLE IF NOT EXISTS szwd_sub1 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    jdd TEXT,
    dlz TEXT,
    xz1 TEXT,
    xz2 TEXT,
    w11 TEXT,
    w12 TEXT,
    w21 TEXT,
    w22 TEXT,
    tzz TEXT,
    wc TEXT,
    bz TEXT,
    bzz TEXT,
    w31 TEXT,
    w32 TEXT,
    w41 TEXT,
    w42 TEXT,
    tz1 TEXT,
    tz2 TEXT,
    maxz TEXT,
    ismaxcol INTEGER                    -- grid row or column of the larger error
);
CREATE INDEX IF NOT EXISTS idx_szwd_sub1_fid ON szwd_sub1 (fid);

-- Set-point rows of on-off control checks, shared by many modules.
CREATE TABLE IF NOT EXISTS szwd_sub2 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    sdd TEXT,                           -- set point (50)
    qhz1 TEXT,
    qhz2 TEXT,
    wc TEXT,
    sjmaxz1 TEXT,
    sjmaxz2 TEXT,
    yxwc TEXT,
    bz TEXT
);
CREATE INDEX IF NOT EXISTS idx_szwd_sub2_fid ON szwd_sub2 (fid);

-- Transition-point method rows of the digital temperature indicators.
CREATE TABLE IF NOT EXISTS szwd_sub3 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    xsz TEXT,
    dlz TEXT,
    zhd1 TEXT,                          -- at most 10 characters
    zhd2 TEXT,                          -- at most 10 characters
    zhd3 TEXT,                          -- at most 10 characters
    zhd4 TEXT,                          -- at most 10 characters
    bzd11 TEXT,
    bzd12 TEXT,
    bzd21 TEXT,
    bzd22 TEXT,
    bzd31 TEXT,
    bzd32 TEXT,
    bzd41 TEXT,
    bzd42 TEXT,
    wc1 TEXT,
    wc2 TEXT,
    wc3 TEXT,
    wc4 TEXT,
    fa1 TEXT,
    fa2 TEXT,
    fb1 TEXT,
    fb2 TEXT
);
CREATE INDEX IF NOT EXISTS idx_szwd_sub3_fid ON szwd_sub3 (fid);

-- Deviation-indication rows of the analog temperature modules, one per scale line.
CREATE TABLE IF NOT EXISTS szwd_submn1 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    bzz TEXT,
    dlz1 TEXT,
    dlz2 TEXT,
    dlz3 TEXT,
    pc1 TEXT,                           -- at most 10 characters
    pc2 TEXT,                           -- at most 10 characters
    pc3 TEXT,                           -- at most 10 characters
    xz11 TEXT,
    xz12 TEXT,
    xz13 TEXT,
    xz14 TEXT,
    xz15 TEXT,
    xz16 TEXT,
    xz21 TEXT,
    xz22 TEXT,
    xz23 TEXT,
    xz24 TEXT,
    xz25 TEXT,
    xz26 TEXT,
    wc1 TEXT,
    wc2 TEXT,
    wc3 TEXT,
    wc4 TEXT,
    wc5 TEXT,
    wc6 TEXT,
    wc7 TEXT,
    wc8 TEXT,
    wc9 TEXT,
    hcwc TEXT
);
CREATE INDEX IF NOT EXISTS idx_szwd_submn1_fid ON szwd_submn1 (fid);

-- Full-range indication rows of the analog temperature modules (also rise and fall rows of pressure modules).
CREATE TABLE IF NOT EXISTS szwd_submn3 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    bzz TEXT,
    dlz TEXT,
    xz11 TEXT,
    xz12 TEXT,
    xz13 TEXT,
    xz21 TEXT,
    xz22 TEXT,
    xz23 TEXT,
    wc1 TEXT,
    wc2 TEXT,
    wc3 TEXT,
    hcwc TEXT
);
CREATE INDEX IF NOT EXISTS idx_szwd_submn3_fid ON szwd_submn3 (fid);

-- Reading rows of the pressure family (gauges, transmitters, controllers, sensors, generators,
-- barometers, distributors), one row per test point; each module gives the reading columns its
-- own meaning. Values are kept as text as the grids show them; the editors check that the
-- columns they compute into hold numbers before they save.
CREATE TABLE IF NOT EXISTS szwd_subyljd1 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    bzz TEXT,                           -- standard value of the point
    dlz TEXT,
    xz11 TEXT,
    xz12 TEXT,
    xz21 TEXT,
    xz22 TEXT,
    xz31 TEXT,
    xz32 TEXT,
    xz41 TEXT,
    xz42 TEXT,
    wc TEXT,                            -- a number (the largest error of the point)
    hcwc TEXT,
    szcz TEXT
);
CREATE INDEX IF NOT EXISTS idx_szwd_subyljd1_fid ON szwd_subyljd1 (fid);

-- Reading rows of the pressure family in up to three cycles: xz1cd readings and xz2cd a second
-- quantity of cycle c (1 to 3), direction d (1 rising, 2 falling).
CREATE TABLE IF NOT EXISTS szwd_subyljd4 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    bzz TEXT,                           -- standard value of the point
    dlz TEXT,
    xz111 TEXT,
    xz112 TEXT,
    xz121 TEXT,
    xz122 TEXT,
    xz131 TEXT,
    xz132 TEXT,
    xz211 TEXT,
    xz212 TEXT,
    xz221 TEXT,
    xz222 TEXT,
    xz231 TEXT,
    xz232 TEXT,
    hcwc TEXT,
    szcz TEXT,
    wc TEXT                             -- a number (the largest error of the point)
);
CREATE INDEX IF NOT EXISTS idx_szwd_subyljd4_fid ON szwd_subyljd4 (fid);

-- Switching values of a pressure controller record: one row per record, updated in place. f0, f1
-- the two set values (f1 "0" when set point 2 is not used); for each setting i (1 to 4) the upper
-- (sx) and lower (xx) switching values of repetitions 1 to 3, their means (sv, xv), repeatability
-- (sf, xf, % of span), the set-point deviation cell sl and the switching differential sd.
CREATE TABLE IF NOT EXISTS szwd_subylkzq (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    f0 TEXT,
    f1 TEXT,
    sx11 TEXT,
    sx12 TEXT,
    sx13 TEXT,
    xx11 TEXT,
    xx12 TEXT,
    xx13 TEXT,
    sv1 TEXT,
    xv1 TEXT,
    sf1 TEXT,
    xf1 TEXT,
    sl1 TEXT,
    sd1 TEXT,
    sx21 TEXT,
    sx22 TEXT,
    sx23 TEXT,
    xx21 TEXT,
    xx22 TEXT,
    xx23 TEXT,
    sv2 TEXT,
    xv2 TEXT,
    sf2 TEXT,
    xf2 TEXT,
    sl2 TEXT,
    sd2 TEXT,
    sx31 TEXT,
    sx32 TEXT,
    sx33 TEXT,
    xx31 TEXT,
    xx32 TEXT,
    xx33 TEXT,
    sv3 TEXT,
    xv3 TEXT,
    sf3 TEXT,
    xf3 TEXT,
    sl3 TEXT,
    sd3 TEXT,
    sx41 TEXT,
    sx42 TEXT,
    sx43 TEXT,
    xx41 TEXT,
    xx42 TEXT,
    xx43 TEXT,
    sv4 TEXT,
    xv4 TEXT,
    sf4 TEXT,
    xf4 TEXT,
    sl4 TEXT,
    sd4 TEXT
);
CREATE INDEX IF NOT EXISTS idx_szwd_subylkzq_fid ON szwd_subylkzq (fid);

-- Reading rows of a digital barometer record, one per test point in the order written (read
-- back by id): the standard's (b) and the barometer's (q) readings of two pressure cycles, c
-- the cycle, then 1 rising and 2 falling; the means, corrections and errors of the point.
CREATE TABLE IF NOT EXISTS szwd_qyj (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    b11 TEXT,
    q11 TEXT,
    b12 TEXT,
    q12 TEXT,
    b21 TEXT,
    q21 TEXT,
    b22 TEXT,
    q22 TEXT,
    bavg TEXT,                          -- mean of the standard's readings
    bc TEXT,                            -- correction of the standard
    qavg TEXT,                          -- mean of the barometer's readings
    qc TEXT,                            -- height-difference correction
    qavg1 TEXT,                         -- mean error, rising strokes
    qavg2 TEXT,                         -- mean error, falling strokes
    qhc TEXT,                           -- largest hysteresis of the point
    qwc TEXT,                           -- the mean error of larger magnitude
    qwdx TEXT,                          -- stability
    qxzz TEXT,                          -- indication correction
    bzz TEXT                            -- the test point
);
CREATE INDEX IF NOT EXISTS idx_szwd_qyj_fid ON szwd_qyj (fid);

-- Instantaneous flow and heat test rows of a flow totalizer record. The heat and return-density columns (bzzrs, xszrs, wcrs, md1, xsz1, bzz1) are added at start by the upgrade.
CREATE TABLE IF NOT EXISTS szwd_sublljs1 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    xhd TEXT,                           -- flow signal of the point
    bc0 TEXT,                           -- pressure (supply temperature)
    bc1 TEXT,                           -- pressure signal
    wd0 TEXT,                           -- temperature (return temperature)
    wd1 TEXT,                           -- temperature signal
    md TEXT,                            -- density, kg/m3
    bzz TEXT,                           -- standard flow
    xsz TEXT,                           -- flow shown by the totalizer
    wc TEXT,                            -- flow error, %
    ysyz TEXT                           -- kept, never shown
);
CREATE INDEX IF NOT EXISTS idx_szwd_sublljs1_fid ON szwd_sublljs1 (fid);

-- Reading rows of the process recorders, one row per point: the indication part in
-- szwd_subgygc1, the recording part in szwd_subgygc3. xz<c><d> is the reading of cycle c
-- (1 to 3), stroke d (1 upward, 2 downward); "—" marks a stroke not taken at that point.
CREATE TABLE IF NOT EXISTS szwd_subgygc1 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    bzz TEXT,                           -- the point
    dlz TEXT,                           -- nominal electrical value of the point (mV or ohm)
    xz11 TEXT,
    xz12 TEXT,
    xz21 TEXT,
    xz22 TEXT,
    xz31 TEXT,
    xz32 TEXT,
    wc TEXT,                            -- basic error
    hcwc TEXT                           -- hysteresis
);
CREATE INDEX IF NOT EXISTS idx_szwd_subgygc1_fid ON szwd_subgygc1 (fid);

CREATE TABLE IF NOT EXISTS szwd_subgygc3 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    bzz TEXT,
    dlz TEXT,
    xz11 TEXT,
    xz12 TEXT,
    xz21 TEXT,
    xz22 TEXT,
    xz31 TEXT,
    xz32 TEXT,
    wc TEXT,
    hcwc TEXT
);
CREATE INDEX IF NOT EXISTS idx_szwd_subgygc3_fid ON szwd_subgygc3 (fid);

-- Permissible errors of the process recorders by device type and accuracy class, read only.
-- Shipped empty: the rows are the installation's own data.
CREATE TABLE IF NOT EXISTS gygcwc (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    lx TEXT,                            -- device type: "模拟指示" or "数字指示"
    jddj TEXT,                          -- accuracy class as text
    zs REAL,                            -- indication, % of span
    jl REAL                             -- recording, % of span
);

-- Compensation display rows of a flow totalizer record: three a channel (theoretical value,
-- measured value, error in %) at zero, 0.25, 0.5, 0.75 and 1 of the range.
CREATE TABLE IF NOT EXISTS szwd_sublljs2 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    z0 TEXT,
    z1 TEXT,
    z2 TEXT,
    z3 TEXT,
    z4 TEXT
);
CREATE INDEX IF NOT EXISTS idx_szwd_sublljs2_fid ON szwd_sublljs2 (fid);

-- Output signal rows of a flow totalizer record (theoretical value, output signal, error in %)
-- at 0.2, 0.4, 0.6, 0.8 and 1 of the maximum flow.
CREATE TABLE IF NOT EXISTS szwd_sublljs3 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    z0 TEXT,
    z1 TEXT,
    z2 TEXT,
    z3 TEXT,
    z4 TEXT
);
CREATE INDEX IF NOT EXISTS idx_szwd_sublljs3_fid ON szwd_sublljs3 (fid);

-- Quantity control rows of a flow totalizer record (theoretical value, measured value, error in
-- %) at 0.2, 0.5 and 1 of the maximum flow.
CREATE TABLE IF NOT EXISTS szwd_sublljs4 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    z0 TEXT,
    z1 TEXT,
    z2 TEXT
);
CREATE INDEX IF NOT EXISTS idx_szwd_sublljs4_fid ON szwd_sublljs4 (fid);

-- Natural-gas composition of a flow totalizer record: seventeen rows a record, mole per cent,
-- in the fixed component order CO2, N2, H2, CO, CH4, C2H6, C3H8, i-C4H10, n-C4H10, i-C5H12,
-- n-C5H12, C6H14, C7H16, C8H18, H2O, H2S, O2 (ascending id gives the component).
CREATE TABLE IF NOT EXISTS szwd_sublljs5 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    bl TEXT
);
CREATE INDEX IF NOT EXISTS idx_szwd_sublljs5_fid ON szwd_sublljs5 (fid);

-- Companion instruments of a flow totalizer record: the flowmeter, pressure transmitter and
-- temperature sensors that feed it, with the calibrator channel and signal standing in for each.
CREATE TABLE IF NOT EXISTS szwd_sublljspt (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    mc TEXT,                            -- instrument name
    lc0 TEXT,
    lc1 TEXT,
    lcdw TEXT,
    lc TEXT,                            -- "(" lc0 "～" lc1 ")" lcdw
    scxh TEXT,                          -- output signal kind
    scxhlc0 TEXT,
    scxhlc1 TEXT,
    scxhlcdw TEXT,
    scxhlc TEXT,                        -- "(" scxhlc0 "～" scxhlc1 ")" scxhlcdw
    jddj TEXT,                          -- accuracy class
    td TEXT,                            -- calibrator channel "1" to "4"
    tdxh TEXT,                          -- calibrator signal name on that channel
    lx TEXT                             -- role: 流量输入, 压力补偿, 温度补偿, 温度补偿(供温), 温度补偿(回温)
);
CREATE INDEX IF NOT EXISTS idx_szwd_sublljspt_fid ON szwd_sublljspt (fid);

-- Readings of the temperature transmitter module, one row per test point in point order: the
-- point, the graduation's reference value there and the theoretical output, three rising and
-- three falling readings, their mean, s/sqrt(n) and the error; values as the grid shows them.
CREATE TABLE IF NOT EXISTS szwd_subbsq1 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,                        -- szwd.id
    bzz REAL,                           -- test point, in the unit of lcdw
    dlz REAL,                           -- reference value: mV (thermocouple) or ohm (RTD)
    llz TEXT,                           -- theoretical output, in the output unit
    xz11 TEXT,                          -- first cycle, rising
    xz12 TEXT,                          -- first cycle, falling
    xz21 TEXT,
    xz22 TEXT,
    xz31 TEXT,
    xz32 TEXT,
    xavg TEXT,                          -- mean of the six readings
    xpt TEXT,                           -- s/sqrt(n)
    wc TEXT                             -- error, then CR and "(" error in degrees "℃)"
);
CREATE INDEX IF NOT EXISTS idx_szwd_subbsq1_fid ON szwd_subbsq1 (fid);

-- Report bindings: one template cell bound to one editor control.
CREATE TABLE IF NOT EXISTS bb (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fname TEXT,                             -- editor's component name
    bbname TEXT,                            -- template file name
    lt1 TEXT,                               -- bound control's component name
    lt2 TEXT,                               -- template cell: column|row, from 0
    lt3 TEXT                                -- grid column index, field name, check-box caption or control text
);
CREATE INDEX IF NOT EXISTS idx_bb_fname_bbname ON bb (fname, bbname);
