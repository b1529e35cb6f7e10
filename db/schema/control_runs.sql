-- Measurement monitoring runs and programmed outputs of the control area.

-- Named monitoring runs ("测量监测"); mc is unique among runs (checked on save).
CREATE TABLE IF NOT EXISTS cljl (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    mc TEXT,                -- run name
    dwmc TEXT,              -- name of the measurement signal type
    dwh TEXT,               -- code of that type, as text
    cs1 INTEGER,            -- compensation (thermocouple) or wiring (resistance)
    cs2 REAL,               -- constant compensation temperature, 0 otherwise
    autorun INTEGER,        -- timed samples (1) or manual (0)
    ys INTEGER,             -- delay between timed samples, ms
    autoend INTEGER,        -- the run ends by itself
    endsj INTEGER,          -- end amount
    enddw TEXT,             -- end unit: "秒", "分" or "次"
    jd1 TEXT,               -- display format of measurement one
    jd TEXT                 -- display format of measurement two
);

-- Samples of a run, numbered from 1.
CREATE TABLE IF NOT EXISTS cljlsub (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,            -- cljl.id
    xh INTEGER,             -- sample number
    sj TEXT,                -- time of day "hh:mm:ss"
    xssj REAL,              -- measurement one; -88888 when over range
    dw TEXT,                -- unit of measurement one ("闭合"/"断开" for a switch)
    xssj1 REAL,             -- measurement two, NULL when none
    dw1 TEXT                -- unit of measurement two (10)
);
CREATE INDEX IF NOT EXISTS idx_cljlsub_fid ON cljlsub (fid, xh);

-- Programmed outputs ("程控输出"); mc is unique among programs (checked on save).
CREATE TABLE IF NOT EXISTS cksc (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    mc TEXT,                -- program name
    xh TEXT,                -- name of the output signal type
    dwh INTEGER,            -- code of the output signal type
    fz1 REAL,               -- first signal parameter
    fz2 REAL,               -- second signal parameter
    ys REAL,                -- default step delay, s
    lcmin REAL,             -- range of the signal type when chosen
    lcmax REAL
);

-- Steps of a program.
CREATE TABLE IF NOT EXISTS ckscsub (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,            -- cksc.id
    xh INTEGER,             -- step number
    f REAL,                 -- output value
    yss REAL                -- delay of the step, s
);
CREATE INDEX IF NOT EXISTS idx_ckscsub_fid ON ckscsub (fid, xh);
