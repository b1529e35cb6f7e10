-- Records uploaded from the calibrator: data-logger runs and samples, calibration tasks, notebooks, and the signal code tables they are decoded with.

-- One row per calibrator that has uploaded records.
CREATE TABLE IF NOT EXISTS jlysb (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    jqbh TEXT               -- calibrator identity text
);
CREATE INDEX IF NOT EXISTS idx_jlysb_jqbh ON jlysb (jqbh);

-- Data-logger day of a calibrator.
CREATE TABLE IF NOT EXISTS jlyrq (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,            -- jlysb.id
    rq TEXT                 -- date, yyyy-mm-dd
);
CREATE INDEX IF NOT EXISTS idx_jlyrq_fid ON jlyrq (fid);

-- Data-logger recording run of one day.
CREATE TABLE IF NOT EXISTS jlysj (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,            -- jlyrq.id
    dt TEXT,                -- start time, hh:mm:ss
    xh TEXT,                -- signal type name
    xh1 TEXT,               -- graduation of a thermocouple or resistance run
    dwh TEXT,               -- unit
    jgsj TEXT,              -- recording interval, as received
    ckwz TEXT,              -- further value, as received
    fz1 TEXT,               -- mode code, as received
    fz2 TEXT                -- second parameter, as received
);
CREATE INDEX IF NOT EXISTS idx_jlysj_fid ON jlysj (fid);

-- Data-logger sample of a run.
CREATE TABLE IF NOT EXISTS jlysjjl (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,            -- jlysj.id
    sj TEXT,                -- sample time, hh:mm:ss
    f TEXT,                 -- reading as received ("???" when invalid)
    clc INTEGER             -- 1 = over range
);
CREATE INDEX IF NOT EXISTS idx_jlysjjl_fid ON jlysjjl (fid);

-- Calibration task, uploaded from the calibrator or completed in the task editor.
CREATE TABLE IF NOT EXISTS taskjl (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,            -- jlysb.id of the uploading calibrator
    name TEXT,              -- task name on the calibrator
    bh TEXT,                -- certificate number ("JZ"/"JDZ" + yymmdd + 3 digits)
    jlbh TEXT,              -- record number ("J" + yymm + 4 digits)
    sbbh TEXT,              -- number of the device under test
    sbmc TEXT,              -- device name
    sbxh TEXT,              -- device model
    nbbh TEXT,              -- internal number
    sjdw TEXT,              -- submitting organisation
    sjdz TEXT,              -- its address
    zzcj TEXT,              -- manufacturer
    jddj TEXT,              -- accuracy class
    lc0 TEXT,               -- range lower limit
    lc1 TEXT,               -- range upper limit
    lcdw TEXT,              -- range unit
    cl_xh TEXT,             -- measured signal type name ("开关" for a switch task)
    cl_dwh TEXT,            -- its unit
    cl_xh1 TEXT,            -- its graduation
    cl_fz1 TEXT,            -- parameter 1
    cl_fz2 TEXT,            -- parameter 2
    sc_xh TEXT,             -- output signal type name
    sc_dwh TEXT,            -- its unit
    sc_xh1 TEXT,            -- its graduation
    sc_fz1 TEXT,            -- parameter 1
    sc_fz2 TEXT,            -- parameter 2
    b_srs TEXT,             -- task setting 0, as received
    b_srx TEXT,             -- task setting 1
    b_scs TEXT,             -- task setting 2
    b_scx TEXT,             -- task setting 3
    b_dswc TEXT,            -- reading error setting
    b_mcwc TEXT,            -- full-scale error setting
    b_ds TEXT,              -- number of points
    b_zhhs TEXT,            -- task setting 7
    b_dbsj TEXT,            -- task setting 8
    wd TEXT,                -- ambient temperature + "℃" as recorded
    sd TEXT,                -- humidity + "%RH" as recorded
    hjwd TEXT,              -- ambient temperature default + "℃"
    hjsd TEXT,              -- humidity default + "%RH"
    rq TEXT,                -- calibration date, yyyy-mm-dd
    jsrq TEXT,              -- valid until, yyyy-mm-dd
    jdjl TEXT,              -- conclusion
    bz TEXT,                -- remarks
    yjwj TEXT,              -- basis document
    qtyq TEXT,              -- other environmental requirements
    jdry TEXT,              -- inspector
    fhry TEXT,              -- reviewer
    jddwxxid INTEGER,       -- jddwxx.id printed on the certificate
    bz_mc TEXT,             -- single standard: name
    bz_xh TEXT,             -- model
    bz_lc TEXT,             -- range
    bz_jddj TEXT,           -- accuracy class
    bz_zhbh TEXT,           -- certificate number
    bz_yxq TEXT             -- certificate validity
);
CREATE INDEX IF NOT EXISTS idx_taskjl_fid ON taskjl (fid);
CREATE INDEX IF NOT EXISTS idx_taskjl_rq ON taskjl (rq);

-- Point of a calibration task.
CREATE TABLE IF NOT EXISTS taskjl_sub (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,            -- taskjl.id
    xh INTEGER,             -- point number from 1
    f22 TEXT,               -- standard value (switch task: row label) (50)
    f23 TEXT,               -- raw up-stroke reading (50)
    f24 TEXT,               -- raw down-stroke reading (50)
    f33 TEXT,               -- converted up-stroke value (50)
    f34 TEXT,               -- converted down-stroke value (50)
    wc1 TEXT,               -- up-stroke error (50)
    wc2 TEXT                -- down-stroke error (50)
);
CREATE INDEX IF NOT EXISTS idx_taskjl_sub_fid ON taskjl_sub (fid);

-- Standards used by a calibration task.
CREATE TABLE IF NOT EXISTS taskjl_bzj (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,            -- taskjl.id
    mc TEXT,                -- name (50)
    xh TEXT,                -- model (50)
    lc TEXT,                -- range (50)
    jddj TEXT,              -- accuracy class (30)
    zhbh TEXT,              -- certificate number (50)
    zhyxq TEXT              -- certificate validity (50)
);
CREATE INDEX IF NOT EXISTS idx_taskjl_bzj_fid ON taskjl_bzj (fid);

-- Notebook of a calibrator.
CREATE TABLE IF NOT EXISTS jlb (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,            -- jlysb.id
    sbbh TEXT,              -- notebook number or device number
    zs INTEGER              -- number of entries
);
CREATE INDEX IF NOT EXISTS idx_jlb_fid ON jlb (fid);
CREATE INDEX IF NOT EXISTS idx_jlb_sbbh ON jlb (sbbh);

-- Notebook entry.
CREATE TABLE IF NOT EXISTS jlbsub (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,            -- jlb.id
    xh INTEGER,             -- entry number
    rq TEXT,                -- date and time, yyyy-mm-dd hh:mm:ss
    keyz TEXT,              -- keyed-in value
    cl_xh TEXT,             -- measurement: signal type name
    cl_f TEXT,              -- value
    cl_dw TEXT,             -- unit
    cl_fz1 TEXT,            -- graduation
    cl_fz2 TEXT,            -- mode text
    cl_fz3 TEXT,            -- further parameter
    cl_zt TEXT,             -- state text
    sc_xh TEXT,             -- output (or second measurement): signal type name
    sc_f TEXT,              -- value
    sc_dw TEXT,             -- unit
    sc_fz1 TEXT,            -- graduation
    sc_fz2 TEXT,            -- mode text
    sc_fz3 TEXT,            -- further parameter
    sc_zt TEXT              -- state text
);
CREATE INDEX IF NOT EXISTS idx_jlbsub_fid ON jlbsub (fid);

-- Signal types of uploaded records (shipped codes; id is the code).
CREATE TABLE IF NOT EXISTS jlyxh (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,            -- second code, looked up for output signals
    mc TEXT                 -- signal type name
);
CREATE INDEX IF NOT EXISTS idx_jlyxh_fid ON jlyxh (fid);

-- Units of a signal type (shipped codes).
CREATE TABLE IF NOT EXISTS jlyxhdw (
    xh INTEGER,             -- unit code
    fid INTEGER,            -- jlyxh.id
    dw TEXT                 -- unit
);
CREATE INDEX IF NOT EXISTS idx_jlyxhdw_fid ON jlyxhdw (fid, xh);

-- Graduations of a signal type (shipped codes).
CREATE TABLE IF NOT EXISTS jlyrdoz (
    xh INTEGER,             -- graduation code
    fid INTEGER,            -- jlyxh.id
    mc TEXT                 -- graduation name
);
CREATE INDEX IF NOT EXISTS idx_jlyrdoz_fid ON jlyrdoz (fid, xh);
