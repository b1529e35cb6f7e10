#pragma once
// Free routines shared by every window: message boxes, blank tests, number and text
// conversions, the message-pumping delay, the wait popup, file locations, the tray icon,
// the desktop shortcut, the serial port list, weekday and month words, and the cubic solver
// with the Redlich-Kwong compressibility built on it. None keeps state of its own.
#include <QDate>
#include <QString>
#include <QStringList>

class IniFile;
class QSystemTrayIcon;
class QWidget;

// --- message boxes and tests ----------------------------------------------------------
void ShowInfo(const QString &text);      // title "提示", button "确定"
bool ConfirmYesNo(const QString &text);  // title "注意", "确定" yes, "取消" no
// Unsaved work on closing a window: title "注意", "保存", "不保存", "取消" (also a box closed).
enum class SaveAnswer { Save, Discard, Cancel };
SaveAnswer AskSaveChanges(const QString &text);
bool IsBlank(const QString &text);       // empty after trimming spaces and control characters
// The search keyword of a list window: one longer than kMaxKeywordLength characters is refused
// with a plain message (the database cannot match a pattern of any length) and false is
// returned; a blank one, which filters nothing, and any shorter one fit.
inline constexpr int kMaxKeywordLength = 100;
bool KeywordFits(const QString &keyword);
void ShowWait(const QString &text = QString());
void HideWait();
// Waits while processing events (device replies, timers, clicks arrive meanwhile).
void PumpDelay(int milliseconds);

// --- numbers and texts ------------------------------------------------------------------
// A clean number's value (ParseDecimal), 0 for anything else. For values the program wrote
// itself; what a person typed is read strictly where it is used, refusing what is no number.
double StrToFloatOrZero(const QString &text);
// The text of a number through the mask; blank stays blank, and the words that are no reading
// ("-", "/", and OverRangeText()) stay as they are: never the mask, which would read as 0.
QString FormatNumberText(const QString &mask, const QString &text);
// The word every window shows, and every record keeps, for an over-range reading.
QString OverRangeText();
double InsertDecimalPoint(const QString &digits, int n);
QString IntTo8Digits(int value);
QString DecimalsMask(const QString &text);
QString FloatFormatMask(const QString &text);
// The signs, digits and points of a calibrator's reply field ("-50℃" gives "-50"). Never for
// what a person typed: it would read the digits of a typo ("2O5" gives "25").
QString KeepNumericChars(const QString &text);
QString DigitsOnly(const QString &text);
QStringList SplitText(const QString &text, const QString &delimiter);
// Whole multiples of step (Ceil or Floor of value / step, times step, without its fraction).
// Returned as a double so that large values keep their magnitude instead of wrapping around an
// int; 0 for a step of 0 or an input that is not a finite number.
double RoundToStep(bool up, double step, double value);
double RoundUpToTen(double value);
QString WeekdayNameByIndex(int day);
QString WeekdayName(const QDate &date);
QString MonthNumeral(int month);
// Length of a text in the byte count the old single-byte-plus-GBK texts had: a Chinese
// character counts two, ASCII one. Used where field widths were given in bytes.
int AnsiByteLength(const QString &text);

// --- files, folders and the system --------------------------------------------------------
QString ExeDir();                         // the program's folder, no trailing separator
void SetExeDir(const QString &folder);    // tests run the program "beside" a temporary folder
bool LocateConfigFile(IniFile &settings, const QString &fileName);
QStringList ListSerialPorts();            // port names ("ttyUSB0"), sorted
QSystemTrayIcon *TrayIconAdd(const QString &tip, QWidget *window); // nullptr without a tray
void TrayIconRemove(QSystemTrayIcon *icon);
bool CreateShortcut(const QString &target, const QString &arguments, const QString &linkFile,
                    const QString &description);
QString DesktopFolder();
bool CreateDesktopShortcut(const QString &name);
bool DesktopFileExists(const QString &fileName);

// --- equations ------------------------------------------------------------------------------
struct CubicRoots {
    double re[3] = {0, 0, 0};
    double im[3] = {0, 0, 0};
};
// a·x³ + b·x² + c·x + d = 0 by Shengjin's formulas (a ≠ 0).
CubicRoots SolveCubic(double a, double b, double c, double d);
// Compressibility factor Z from reduced pressure and temperature.
double RedlichKwongZ(double p0, double t0, double p, double t);
