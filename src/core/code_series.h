#pragma once
// The program's numbered series: each column numbered prefix + date part + zero-padded counter,
// defined once here for the windows that draw its numbers and for the upgrade of an older
// database, which seeds each series' counter for its current period (see Tdm::NextSeriesCode).
struct CodeSeries {
    const char *table;
    const char *column;
    // The prefix; empty for a series numbered per category, whose prefixes `prefixes` lists.
    const char *prefix;
    int width;              // digits of the counter
    const char *dateFormat; // "yymmdd" (a day's series), "yymm" (a month's) or "" (one series for good)
    const char *prefixes = nullptr;
};

namespace codeseries {
// Verification records (every module): certificate and record numbers.
inline constexpr CodeSeries kCertificate{"szwd", "zsbh", "JDZ", 3, "yymmdd"};
inline constexpr CodeSeries kRecord{"szwd", "jlbh", "J", 4, "yymm"};
// Calibration tasks completed in the task editor, numbered as the verification records are.
inline constexpr CodeSeries kTaskCertificate{"taskjl", "bh", "JDZ", 3, "yymmdd"};
inline constexpr CodeSeries kTaskRecord{"taskjl", "jlbh", "J", 4, "yymm"};
// Business: customers, orders, receipts, invoices.
inline constexpr CodeSeries kCustomer{"kh", "bh", "CT", 4, ""};
inline constexpr CodeSeries kOrder{"jddd", "bh", "DD", 3, "yymmdd"};
inline constexpr CodeSeries kReceipt{"jdskd", "bh", "SK", 3, "yymmdd"};
inline constexpr CodeSeries kInvoice{"jdkpd", "bh", "FP", 3, "yymmdd"};
// Assets, one series per category (its code sbfl.fldm), and the records kept per asset.
inline constexpr CodeSeries kAsset{"sbxx", "bh", "", 4, "yymmdd", "SELECT DISTINCT fldm FROM sbfl WHERE fldm IS NOT NULL"};
inline constexpr CodeSeries kMaintenance{"sbwh", "bh", "WH", 3, "yymmdd"};
inline constexpr CodeSeries kSending{"sbsj", "bh", "SJ", 3, "yymmdd"};
inline constexpr CodeSeries kRepair{"sbwx", "bh", "WX", 3, "yymmdd"};
// Records uploaded from a calibrator: notebooks, and calibration tasks (in the editor's column).
inline constexpr CodeSeries kNotebook{"jlb", "sbbh", "JLB", 3, "yymmdd"};
inline constexpr CodeSeries kUploadedTask{"taskjl", "bh", "JZ", 3, "yymmdd"};

inline constexpr const CodeSeries *kAll[] = {&kCertificate, &kRecord,  &kTaskCertificate, &kTaskRecord, &kCustomer,
                                             &kOrder,       &kReceipt, &kInvoice,         &kAsset,      &kMaintenance,
                                             &kSending,     &kRepair,  &kNotebook,        &kUploadedTask};
} // namespace codeseries
