-- Application core tables: operator accounts, reference tables (standards, device catalogue, organisations, persons), assets read by the reminders, smart tasks.

-- Operator accounts. mm holds the salted PBKDF2 hash "pbkdf2-sha256$iterations$salt$hash" (empty for the shipped "系统管理员" until the first login).
CREATE TABLE IF NOT EXISTS czy (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    zh TEXT,                -- account name
    mm TEXT,                -- password hash
    token TEXT              -- SHA-256 (hex) of the login token remembered by "记住密码"; NULL when none
);
CREATE INDEX IF NOT EXISTS idx_czy_zh ON czy (zh);

-- Standard equipment used in verifications (标准件).
CREATE TABLE IF NOT EXISTS bzj (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    bh TEXT,                -- number (100)
    mc TEXT,                -- instrument name (50)
    xh TEXT,                -- model and specification (50)
    lc TEXT,                -- range (50)
    jddj TEXT,              -- accuracy / uncertainty / maximum error (30)
    zhbh TEXT,              -- certificate number (50)
    zhyxq TEXT,             -- certificate valid until, yyyy-mm-dd
    syjg TEXT,              -- traceability institute
    zt INTEGER DEFAULT 0    -- out of use: 0 in use, 1 out of use
);
CREATE INDEX IF NOT EXISTS idx_bzj_zhyxq ON bzj (zhyxq);

-- Catalogue of inspected device types; verification editors append devices not yet listed.
CREATE TABLE IF NOT EXISTS sjb (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    mc TEXT,                -- device name
    bh TEXT,                -- number
    xhgg TEXT,              -- model and specification
    zzdw TEXT,              -- manufacturer
    lc0 TEXT,               -- range lower limit
    lc1 TEXT,               -- range upper limit
    lcdw TEXT,              -- range unit
    zdyxwc TEXT,            -- maximum permissible error
    fbl TEXT,               -- resolution
    lmd TEXT                -- sensitivity
);
CREATE INDEX IF NOT EXISTS idx_sjb_mc_xhgg ON sjb (mc, xhgg);

-- Verifying organisations printed on certificates; records point to a row by jddwxxid.
CREATE TABLE IF NOT EXISTS jddwxx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    dwmc TEXT,              -- name
    dwdz TEXT,              -- address
    lxdh TEXT,              -- telephone
    cz TEXT,                -- fax
    mail TEXT,              -- e-mail
    sqh TEXT                -- authorisation certificate number
);

-- Persons (inspectors, reviewers).
CREATE TABLE IF NOT EXISTS ry (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    ry TEXT                 -- person's name
);

-- Organisation directory, one list per kind.
CREATE TABLE IF NOT EXISTS dwxx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    mc TEXT,                -- name
    dz TEXT,                -- address
    lxr TEXT,               -- contact person
    lxdh TEXT,              -- telephone
    zs INTEGER              -- kind: 0 submitting, 1 manufacturer, 2 verifying, 3 repair organisation
);
CREATE INDEX IF NOT EXISTS idx_dwxx_zs ON dwxx (zs);

-- Instrument assets; the home page's maintenance and metrology reminders read it.
CREATE TABLE IF NOT EXISTS sbxx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    bh TEXT,                -- asset number: category code + yymmdd + 4 digits
    zt TEXT,                -- state: 在用, 限用, 准用, 在库, 封存, 报废, 损坏
    djrq TEXT,              -- registration date and time, yyyy-mm-dd hh:mm:ss
    djr TEXT,               -- registering person
    lbid INTEGER,           -- category (sbfl.id)
    mc TEXT,                -- name
    xh TEXT,                -- model
    gg TEXT,                -- specification
    mph TEXT,               -- nameplate number
    abc TEXT,               -- ABC class
    fl1 TEXT,               -- classification
    lc TEXT,                -- range
    fdz TEXT,               -- scale division
    jddj TEXT,              -- accuracy class
    sccj TEXT,              -- manufacturer
    cjsm TEXT,              -- manufacturer's notes
    gmrq TEXT,              -- purchase date, yyyy-mm-dd
    gmzj TEXT,              -- purchase price
    bxrq TEXT,              -- warranty end date, yyyy-mm-dd
    cwrq TEXT,              -- depreciation end date, yyyy-mm-dd
    cfdd TEXT,              -- storage place
    sybm TEXT,              -- using department or person
    ytsm TEXT,              -- purpose of use
    syyq TEXT,              -- usage requirements
    zyxn TEXT,              -- main performance
    jlzq INTEGER,           -- metrology period (count of jlzqdw)
    jlzqdw TEXT,            -- metrology period unit: 年, 月, 日
    jlrq TEXT,              -- metrology due date, yyyy-mm-dd
    zsbh TEXT,              -- current metrology certificate number (asset editor)
    zhbh TEXT,              -- unused: the register and its reminder keep the number in zsbh
    whzq INTEGER,           -- maintenance period (count of whzqdw)
    whzqdw TEXT,            -- maintenance period unit: 年, 月, 日
    whrq TEXT,              -- maintenance due date, yyyy-mm-dd
    whry TEXT,              -- maintaining department
    bz TEXT                 -- remark
);
CREATE INDEX IF NOT EXISTS idx_sbxx_whrq ON sbxx (whrq);
CREATE INDEX IF NOT EXISTS idx_sbxx_jlrq ON sbxx (jlrq);

-- Smart tasks (multi-range calibration records run step by step); bh numbered "JDZ" + yymmdd + 3 digits.
CREATE TABLE IF NOT EXISTS znrj (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    bh TEXT                 -- task number
);

-- The last counter drawn for each numbered column, prefix and period (for example szwd.zsbh,
-- "JDZ261216"), so a running number is never handed out twice, even after its record was
-- deleted. Rows are written by the saves that draw the numbers; older databases get the table at start.
CREATE TABLE IF NOT EXISTS code_counter (
    tbl TEXT NOT NULL,      -- numbered table
    col TEXT NOT NULL,      -- numbered column
    head TEXT NOT NULL,     -- prefix + period ("JDZ261216", "J2612", "CT")
    last INTEGER NOT NULL,  -- last counter drawn
    began INTEGER,          -- the counter its round began at: from there up to last all are handed out
                            -- or taken; at the series' end it goes on with the free ones below
    PRIMARY KEY (tbl, col, head)
);
