-- Asset and business records: asset categories, named value lists, attachments, maintenance,
-- sending and repair records of assets; customers, verification orders with their lines,
-- receipts and invoices that settle order lines. The assets themselves (sbxx) are in core.sql.

-- Asset categories; fldm prefixes the numbers of the category's assets.
CREATE TABLE IF NOT EXISTS sbfl (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fldm TEXT,              -- category code
    flmc TEXT               -- category name
);

-- Named value lists (设备分类, 部门, 存放地点, 人员, 邮寄方式, 开票内容, 检定部门, 收款账户, 收款人).
CREATE TABLE IF NOT EXISTS sbfla (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    lbmc TEXT,              -- list name
    flmc TEXT               -- value
);
CREATE INDEX IF NOT EXISTS idx_sbfla_lbmc ON sbfla (lbmc);

CREATE INDEX IF NOT EXISTS idx_sbxx_bh ON sbxx (bh);
CREATE INDEX IF NOT EXISTS idx_sbxx_lbid ON sbxx (lbid);

-- Pictures and documents of an asset, stored whole.
CREATE TABLE IF NOT EXISTS sbzl (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sbid INTEGER,           -- sbxx.id
    flmc TEXT,              -- kind: 资产图片 (picture) or 资产文件 (document)
    mc TEXT,                -- file name with extension, without folder
    wjm TEXT,               -- extension with its dot
    nr BLOB                 -- content
);
CREATE INDEX IF NOT EXISTS idx_sbzl_sbid ON sbzl (sbid, flmc);

-- Maintenance records of assets; bh "WH" + yymmdd + 3 digits.
CREATE TABLE IF NOT EXISTS sbwh (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sbid INTEGER,           -- sbxx.id
    bh TEXT,
    zdrq TEXT,              -- date and time, yyyy-mm-dd hh:mm:ss
    whfl1 INTEGER DEFAULT 0, -- function check
    whfl2 INTEGER DEFAULT 0, -- parts replaced
    whfl3 INTEGER DEFAULT 0, -- fault fixed
    whfl4 INTEGER DEFAULT 0, -- cleaning and care
    whfl5 INTEGER DEFAULT 0, -- other
    whnr TEXT,              -- content
    whry TEXT,              -- maintaining person
    syqk TEXT,              -- usage state
    jcjl TEXT,              -- conclusion
    jcr TEXT,               -- checking person
    bz TEXT
);
CREATE INDEX IF NOT EXISTS idx_sbwh_sbid ON sbwh (sbid);
CREATE INDEX IF NOT EXISTS idx_sbwh_zdrq ON sbwh (zdrq);
CREATE INDEX IF NOT EXISTS idx_sbwh_bh ON sbwh (bh);

-- Inspection-sending records; bh "SJ" + yymmdd + 3 digits.
CREATE TABLE IF NOT EXISTS sbsj (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sbid INTEGER,
    bh TEXT,
    rq TEXT,                -- date and time
    jdlx TEXT,              -- certificate kind
    sjfs TEXT,              -- sending method
    sjyy TEXT,              -- note on the sending
    sjfy TEXT,              -- note on the cost
    sjdw TEXT,              -- verifying organisation
    dz TEXT,
    lxr TEXT,
    lxdh TEXT,
    zsbh TEXT,              -- certificate number received
    yxrq TEXT,              -- certificate valid until, yyyy-mm-dd
    bz TEXT
);
CREATE INDEX IF NOT EXISTS idx_sbsj_sbid ON sbsj (sbid);
CREATE INDEX IF NOT EXISTS idx_sbsj_rq ON sbsj (rq);
CREATE INDEX IF NOT EXISTS idx_sbsj_bh ON sbsj (bh);

-- Repair records; bh "WX" + yymmdd + 3 digits.
CREATE TABLE IF NOT EXISTS sbwx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sbid INTEGER,
    bh TEXT,
    rq TEXT,                -- date and time
    wxlx TEXT,              -- repair kind
    gzms TEXT,              -- fault description
    wxfy TEXT,              -- cost
    clff TEXT,              -- remedy
    wxdw TEXT,              -- repair organisation
    wxry TEXT,              -- its contact
    lxdh TEXT,
    wxjg TEXT,              -- result
    wxrq TEXT,              -- repair date, yyyy-mm-dd
    bz TEXT
);
CREATE INDEX IF NOT EXISTS idx_sbwx_sbid ON sbwx (sbid);
CREATE INDEX IF NOT EXISTS idx_sbwx_rq ON sbwx (rq);
CREATE INDEX IF NOT EXISTS idx_sbwx_bh ON sbwx (bh);

-- Customers; bh "CT" + 4 digits.
CREATE TABLE IF NOT EXISTS kh (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    bh TEXT,
    mc TEXT,                -- organisation name
    dz TEXT,
    lxr TEXT,
    lxdh TEXT,
    qq TEXT,
    email TEXT,
    weixin TEXT,
    ms TEXT,
    bz TEXT
);

-- Verification orders; bh "DD" + yymmdd + 3 digits.
CREATE TABLE IF NOT EXISTS jddd (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    bh TEXT,
    zt TEXT,                -- 待检, 检定中, 完成
    rq TEXT,                -- date and time
    khmc TEXT,              -- submitting organisation
    dz TEXT,
    lxdh TEXT,
    lxr TEXT,
    fhmc TEXT,              -- commissioning organisation
    fhdz TEXT,
    fhdh TEXT,
    fhlxr TEXT,
    fpkj TEXT,
    fpyj TEXT,
    zskj TEXT,
    zsyj TEXT,
    cpyj TEXT,
    ysfs TEXT,              -- shipping method
    bgbh TEXT,              -- waybill number
    fpnr TEXT,              -- invoice content
    bz TEXT
);
CREATE INDEX IF NOT EXISTS idx_jddd_rq ON jddd (rq);
CREATE INDEX IF NOT EXISTS idx_jddd_bh ON jddd (bh);

-- Order lines; the order editor assigns id and keeps it across saves.
CREATE TABLE IF NOT EXISTS jdddsub (
    id INTEGER PRIMARY KEY,
    fid INTEGER,            -- jddd.id
    sbbh TEXT,
    sbmc TEXT,
    sbxh TEXT,
    jddj TEXT,
    zslx TEXT,
    jdbm TEXT,
    jdfy REAL,              -- fee
    subbz TEXT,
    isck INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_jdddsub_fid ON jdddsub (fid);

-- Receipts; bh "SK" + yymmdd + 3 digits.
CREATE TABLE IF NOT EXISTS jdskd (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    bh TEXT,
    rq TEXT,
    fkdw TEXT,              -- paying organisation
    skzh TEXT,              -- receiving account
    je REAL,                -- amount received
    yh REAL DEFAULT 0,      -- discount
    skr TEXT,               -- payee
    bz TEXT
);
CREATE INDEX IF NOT EXISTS idx_jdskd_rq ON jdskd (rq);
CREATE INDEX IF NOT EXISTS idx_jdskd_bh ON jdskd (bh);

CREATE TABLE IF NOT EXISTS jdskdsub (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,            -- jdskd.id
    ddid INTEGER,           -- jddd.id
    ddsubid INTEGER,        -- jdddsub.id settled
    dj REAL,                -- order amount
    je REAL,                -- amount received
    subbz TEXT
);
CREATE INDEX IF NOT EXISTS idx_jdskdsub_fid ON jdskdsub (fid);
CREATE INDEX IF NOT EXISTS idx_jdskdsub_ddid ON jdskdsub (ddid);
CREATE INDEX IF NOT EXISTS idx_jdskdsub_ddsubid ON jdskdsub (ddsubid);

-- Invoices; bh "FP" + yymmdd + 3 digits.
CREATE TABLE IF NOT EXISTS jdkpd (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    bh TEXT,
    rq TEXT,
    kpr TEXT,               -- issuer
    kpje REAL,              -- invoice amount
    khmc TEXT,              -- invoiced organisation
    khdz TEXT,
    khdh TEXT,
    khyh TEXT,              -- bank
    yhzh TEXT,              -- bank account
    nsh TEXT,               -- taxpayer number
    kpnr TEXT,
    fplx TEXT,              -- 增值税, 普通发票
    fpbh TEXT,              -- invoice number
    bz TEXT
);
CREATE INDEX IF NOT EXISTS idx_jdkpd_rq ON jdkpd (rq);
CREATE INDEX IF NOT EXISTS idx_jdkpd_bh ON jdkpd (bh);

CREATE TABLE IF NOT EXISTS jdkpdsub (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fid INTEGER,            -- jdkpd.id
    ddid INTEGER,
    ddsubid INTEGER,
    dj REAL,
    kpje REAL,              -- amount invoiced
    subbz TEXT
);
CREATE INDEX IF NOT EXISTS idx_jdkpdsub_fid ON jdkpdsub (fid);
CREATE INDEX IF NOT EXISTS idx_jdkpdsub_ddid ON jdkpdsub (ddid);
CREATE INDEX IF NOT EXISTS idx_jdkpdsub_ddsubid ON jdkpdsub (ddsubid);
