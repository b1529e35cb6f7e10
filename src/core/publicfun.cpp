/*
 * Collects small helpers used around the program: messages and questions, conversions between text
 * and numbers, file and desktop access, and a cubic solver for gas compressibility. Dialogs go
 * through Ui() and the wait popup through TFmwait, while text becomes a number through
 * ParseDecimal, so input it rejects turns into a fallback value instead of an error. The one state
 * kept here is the folder override that SetExeDir writes and ExeDir reads, so it has to be set
 * before LocateConfigFile builds its path. RedlichKwongZ relies on the order in which SolveCubic
 * places its roots.
 */
#include "publicfun.h"

#include "device_clock.h"
#include "wait_popup.h"
#include "ini_file.h"
#include "numtext.h"
#include "ui_seam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSerialPortInfo>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QWidget>

#include <algorithm>
#include <cmath>

void ShowInfo(const QString &text)
{
    Ui().information(QStringLiteral("提示"), text);
}

bool ConfirmYesNo(const QString &text)
{
    return Ui().question(QStringLiteral("注意"), text);
}

// The answer is the index of the button text in the list, so the cases must follow the order of
// the captions. Any index other than 0 or 1 counts as Cancel, so an unexpected answer neither
// saves nor discards.
SaveAnswer AskSaveChanges(const QString &text)
{
    switch (Ui().choose(QStringLiteral("注意"), text,
                        {QStringLiteral("保存"), QStringLiteral("不保存"), QStringLiteral("取消")})) {
    case 0:
        return SaveAnswer::Save;
    case 1:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}

// Tells the user itself when the keyword is too long, so a caller just stops on false. Blank text
// passes whatever its length.
bool KeywordFits(const QString &keyword)
{
    if (IsBlank(keyword) || keyword.size() <= kMaxKeywordLength)
        return true;
    ShowInfo(QStringLiteral("关键字太长（最多%1个字符），请缩短后再查找！").arg(kMaxKeywordLength));
    return false;
}

// Spaces, tabs, line breaks and other control characters are blank, and so is empty text. A
// full-width space (U+3000) lies above ' ' and counts as content.
bool IsBlank(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > ' ')
            return false;
    return true;
}

void ShowWait(const QString &text)
{
    TFmwait::instance()->showText(IsBlank(text) ? TFmwait::defaultText() : text);
}

void HideWait()
{
    // Asking exists() first avoids going through instance() when there is no popup to hide.
    if (TFmwait::exists())
        TFmwait::instance()->hideWait();
}

void PumpDelay(int milliseconds)
{
    devclock::wait(milliseconds);
}

// Filters characters without checking their order, so the result need not be a number: "1-2.5kPa"
// gives "1-2.5".
QString KeepNumericChars(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.')
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            out += c;
    return out;
}

// Keeps ASCII digits alone; full-width digits are dropped. "2O5" becomes "25" here, whereas
// StrToFloatOrZero refuses such text.
QString DigitsOnly(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

double StrToFloatOrZero(const QString &text)
{
    // Only a clean number: the digits of other text ("2O5", "25℃") are never read as one.
    double value = 0;
    return ParseDecimal(text, &value) ? value : 0.0;
}

QString OverRangeText()
{
    return QStringLiteral("超量程");
}

// Blank text gives an empty string, and the marks "-", "/" and the over-range text come back as
// they were typed. Other text that is no number yields the mask itself, so with the mask "0.00"
// the cell reads like a zero.
QString FormatNumberText(const QString &mask, const QString &text)
{
    if (IsBlank(text))
        return QString();
    const QString trimmed = text.trimmed();
    if (trimmed == QLatin1String("-") || trimmed == QLatin1String("/") || trimmed == OverRangeText())
        return text;
    double value = 0;
    if (!ParseDecimal(trimmed, &value))
        return mask;
    return FormatFloat(mask, value);
}

// Places the point n digits from the right: "1234" with n = 2 becomes "12.34". With n of 0 or less
// the text is parsed as it stands.
double InsertDecimalPoint(const QString &digits, int n)
{
    QString text = digits.trimmed();
    if (n > 0) {
        // The sign is set aside so that the padding zeros land behind it: "-5" with n = 2 is
        // padded to "05" and becomes "-.05".
        QString sign;
        if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
            sign = text.left(1);
            text.remove(0, 1);
        }
        while (text.size() < n)
            text.prepend(QLatin1Char('0'));
        text = sign + text.left(text.size() - n) + QLatin1Char('.') + text.right(n);
    }
    double value = 0;
    return ParseDecimal(text, &value) ? value : 0.0;
}

QString IntTo8Digits(int value)
{
    // Widened to 64 bits first, because the magnitude of the smallest int does not fit in an int.
    // The sign comes before the eight digits, so -42 gives "-00000042"; longer numbers are not
    // cut.
    const qint64 magnitude = std::llabs(qint64(value));
    return (value < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("%1").arg(magnitude, 8, 10, QLatin1Char('0'));
}

// Trailing zeros count as decimals: "12.50" gives "0.00", and text without a dot gives "0".
QString DecimalsMask(const QString &text)
{
    QString mask = QStringLiteral("0");
    bool afterDot = false;
    for (QChar c : text) {
        if (c == QLatin1Char('.')) {
            mask += c;
            afterDot = true;
        } else if (afterDot) {
            mask += QLatin1Char('0');
        }
    }
    return mask;
}

// Gives one decimal more than the number needs: 1.25 gets "0.000" and 5 gets "0.0".
QString FloatFormatMask(const QString &text)
{
    double value = 0;
    if (!ParseDecimal(text, &value))
        return QStringLiteral("0.0");
    // Decimals of the shortest text; in exponent form those of the mantissa less the exponent.
    const QString shortest = GeneralNumberText(value);
    const int e = shortest.indexOf(QLatin1Char('E'));
    const QString mantissa = e < 0 ? shortest : shortest.left(e);
    const int exponent = e < 0 ? 0 : shortest.mid(e + 1).toInt();
    const int dot = mantissa.indexOf(QLatin1Char('.'));
    // A negative exponent adds decimals: "1.5E-7" has 1 in the mantissa plus 7, so 8. A large
    // positive exponent would go below zero, hence the max.
    const int decimals = std::max(0, (dot < 0 ? 0 : int(mantissa.size() - dot - 1)) - exponent);
    return QStringLiteral("0.") + QString(decimals + 1, QLatin1Char('0'));
}

// Drops one empty piece at the end, so a closing delimiter adds nothing: "a,b," gives two pieces,
// but "a,b,," gives three, the last empty. Empty text gives an empty list.
QStringList SplitText(const QString &text, const QString &delimiter)
{
    QStringList pieces = text.split(delimiter);
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

double RoundToStep(bool up, double step, double value)
{
    if (step == 0 || !std::isfinite(step) || !std::isfinite(value))
        return 0;
    // Reduce binary noise first: 0.7 / 0.1 is 6.9999999999999991 in doubles.
    const double ratio = RoundDecimal(value / step, 10);
    const double result = std::trunc((up ? std::ceil(ratio) : std::floor(ratio)) * step);
    return std::isfinite(result) ? result + 0.0 : 0.0; // + 0.0 turns -0 into 0
}

// Rounds towards positive infinity, not away from zero: 41 gives 50, 40 stays 40 and -41 gives
// -40.
double RoundUpToTen(double value)
{
    return RoundToStep(true, 10, value);
}

// Counts from Sunday = 1 to Saturday = 7, unlike Qt; other values give an empty string.
QString WeekdayNameByIndex(int day)
{
    static const char *const names[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    return day >= 1 && day <= 7 ? QString::fromUtf8(names[day - 1]) : QString();
}

QString WeekdayName(const QDate &date)
{
    return WeekdayNameByIndex(date.dayOfWeek() % 7 + 1); // Qt: Monday 1 .. Sunday 7
}

QString MonthNumeral(int month)
{
    static const char *const names[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

// Counts one byte for ASCII and two for every other UTF-16 unit, so "25℃" is 4 bytes long.
int AnsiByteLength(const QString &text)
{
    int bytes = 0;
    for (QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : 2;
    return bytes;
}

// --- files, folders and the system ----------------------------------------------------------

namespace {
QString exeDirOverride;
}

QString ExeDir()
{
    if (!exeDirOverride.isEmpty())
        return exeDirOverride;
    return QCoreApplication::applicationDirPath();
}

// An empty folder cancels the override. Trailing slashes go because callers append their own, but
// a lone "/" is kept as the root.
void SetExeDir(const QString &folder)
{
    exeDirOverride = folder;
    while (exeDirOverride.size() > 1 && exeDirOverride.endsWith(QLatin1Char('/')))
        exeDirOverride.chop(1);
}

// Looks beside the program first, then keeps asking until the user picks an existing file of the
// same name, ignoring case, or cancels. After a false result, settings still names the missing
// file beside the program.
bool LocateConfigFile(IniFile &settings, const QString &fileName)
{
    const QString beside = ExeDir() + QLatin1Char('/') + fileName;
    settings.setFileName(beside);
    if (QFileInfo::exists(beside))
        return true;
    Ui().information(QStringLiteral("系统提示"), QStringLiteral("配置文件丢失，请指定"));
    for (;;) {
        const QString chosen = Ui().openFileName(QStringLiteral("请指定 ") + fileName + QStringLiteral(" 的位置"),
                                                 beside, QStringLiteral("*.ini (*.ini)"));
        if (chosen.isEmpty()) {
            Ui().information(QStringLiteral("系统提示"), QStringLiteral("配置文件不存在，系统无法运行"));
            return false;
        }
        if (QFileInfo(chosen).fileName().compare(fileName, Qt::CaseInsensitive) == 0 && QFileInfo::exists(chosen)) {
            settings.setFileName(chosen); // for this run only
            return true;
        }
        Ui().information(QStringLiteral("系统提示"), QStringLiteral("指定的文件不正确，重新指定"));
    }
}

QStringList ListSerialPorts()
{
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names << info.portName();
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        // ttyS2 before ttyS10: compare the name part, then the number.
        const QString pa = a.left(a.size() - DigitsOnly(a.right(3)).size());
        const QString pb = b.left(b.size() - DigitsOnly(b.right(3)).size());
        if (pa != pb)
            return pa < pb;
        // With equal prefixes the shorter name has fewer digits and so the smaller number; names
        // of equal length compare correctly as text.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

// Returns nullptr without a notification area; TrayIconRemove accepts that, so callers can pass
// the result on unchecked.
QSystemTrayIcon *TrayIconAdd(const QString &tip, QWidget *window)
{
    // A desktop without a notification area is common on Linux: the program runs on.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return nullptr;
    auto *icon = new QSystemTrayIcon(window ? window->windowIcon() : QIcon(), window);
    icon->setToolTip(tip.left(63));
    icon->show();
    return icon;
}

void TrayIconRemove(QSystemTrayIcon *icon)
{
    if (icon) {
        icon->hide();
        // Deferred deletion allows removal from within one of the icon's own signal handlers.
        icon->deleteLater();
    }
}

namespace {
// Quotes one argument of a desktop entry's Exec line.
QString desktopExecQuote(const QString &arg)
{
    QString out = arg;
    // Backslashes must be doubled first; done later, this would also double the ones added for the
    // other characters.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""))
        .replace(QLatin1Char('`'), QStringLiteral("\\`"))
        .replace(QLatin1Char('$'), QStringLiteral("\\$"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}
} // namespace

bool CreateShortcut(const QString &target, const QString &arguments, const QString &linkFile,
                    const QString &description)
{
    if (!linkFile.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive)) {
        ShowInfo(QStringLiteral("快捷方式的扩展名必须是 ′′desktop′′!"));
        return false;
    }
    QString exec = desktopExecQuote(target);
    // The arguments go in unquoted, so one string can hold several; a caller quotes any that
    // contain spaces.
    if (!arguments.isEmpty())
        exec += QLatin1Char(' ') + arguments;
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nComment=%2\nExec=%3\nPath=%4\nTerminal=false\n")
                             .arg(QFileInfo(linkFile).completeBaseName(), description, exec,
                                  QFileInfo(target).absolutePath());
    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(linkFile).absolutePath());
    QSaveFile file(linkFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    // Until the commit, an existing link file stays untouched, so a failed write does not leave a
    // half-written one.
    if (!file.commit())
        return false;
    QFile::setPermissions(linkFile, QFile::permissions(linkFile) | QFile::ExeOwner);
    return true;
}

QString DesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

bool CreateDesktopShortcut(const QString &name)
{
    return CreateShortcut(QCoreApplication::applicationFilePath(), QString(),
                          DesktopFolder() + QLatin1Char('/') + name + QStringLiteral(".desktop"),
                          QStringLiteral("智能管理软件"));
}

bool DesktopFileExists(const QString &fileName)
{
    return QFileInfo::exists(DesktopFolder() + QLatin1Char('/') + fileName);
}

// --- equations --------------------------------------------------------------------------------

CubicRoots SolveCubic(double a, double b, double c, double d)
{
    CubicRoots r;
    const double A = b * b - 3 * a * c;
    const double B = b * c - 9 * a * d;
    const double C = c * c - 3 * b * d;
    const double D = B * B - 4 * A * C;
    if (A == 0 && B == 0) {
        r.re[0] = r.re[1] = r.re[2] = -b / (3 * a);
    } else if (D > 0) {
        const double y1 = A * b + 3 * a * (-B + std::sqrt(D)) / 2;
        const double y2 = A * b + 3 * a * (-B - std::sqrt(D)) / 2;
        // cbrt accepts negative arguments, where pow with 1/3 would give NaN.
        const double u = std::cbrt(y1), v = std::cbrt(y2);
        r.re[0] = (-b - u - v) / (3 * a);
        r.re[1] = r.re[2] = (-2 * b + u + v) / (6 * a);
        r.im[1] = std::sqrt(3.0) * (u - v) / (6 * a);
        r.im[2] = -r.im[1];
    } else if (D == 0) {
        if (A != 0) {
            // For x³ - 4x² + 5x - 2: A = 1, B = -2, so K = -2, the single root is 4 - 2 = 2 and
            // the double root is 1.
            const double K = B / A;
            r.re[0] = -b / a + K;
            r.re[1] = r.re[2] = -K / 2;
        }
    } else {
        const double T = (2 * A * b - 3 * a * B) / (2 * std::pow(A, 1.5));
        if (A > 0 && T > -1 && T < 1) {
            // For x³ - 6x² + 11x - 6: A = 3, B = -12 and T = 0, so theta is 90° and the roots come
            // out as 1, 3, 2. For positive a, re[0] is the smallest and re[1] the largest.
            const double theta = std::acos(T), s = std::sqrt(A);
            const double c3 = std::cos(theta / 3), s3 = std::sin(theta / 3);
            r.re[0] = (-b - 2 * s * c3) / (3 * a);
            r.re[1] = (-b + s * (c3 + std::sqrt(3.0) * s3)) / (3 * a);
            r.re[2] = (-b + s * (c3 - std::sqrt(3.0) * s3)) / (3 * a);
        }
    }
    return r;
}

// Only the ratios to p0 and t0 enter, so each pair must share a unit and the temperatures must be
// absolute.
double RedlichKwongZ(double p0, double t0, double p, double t)
{
    const double pr = p / p0, tr = t / t0;
    const double A = 0.42748 * pr / std::pow(tr, 2.5);
    const double B = 0.086647 * pr / tr;
    const CubicRoots roots = SolveCubic(1, -1, A - B - B * B, -A * B);
    // With three distinct real roots re[1] is the largest, the gas-phase value; with a complex
    // pair re[0] is the only real one. This depends on the order SolveCubic fills them in.
    return roots.im[1] == 0 && roots.im[2] == 0 ? roots.re[1] : roots.re[0];
}
