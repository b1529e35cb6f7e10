#pragma once
// The reply parser of the text protocol and of the old ASCII protocol of the pressure
// modules: every reply the link cuts out of the incoming bytes is recognised by its name and
// stored in the link object, where the caller that sent the request reads it after its own
// wait. Identity replies build the module list and set which menu actions a modular
// calibrator offers; readings go into the open real-time window and the reading logs;
// upload replies are written into the database by UploadWriter.
//
// Replies are never matched to requests. A reply with too few fields or a field that is not
// the number it must be changes nothing: it is logged ("   R: ") and dropped; so is a reading
// with stray characters among its digits. A reading "???" (no valid measurement) is stored as
// "???", never as a number.
#include "reply_handler.h"
#include "uploads.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class DeviceLink;
class TBjb;
class QWidget;

// Wait after the identity reply's "RTCO" before "COMI" is sent.
constexpr int kRemoteSwitchWaitMs = 200;

// The controls of a real-time window that the parser writes, found by their component
// names. Every call returns false (or nothing) when the window has no such control; the
// parser then leaves the rest of that window update alone.
class RealtimeControls {
public:
    virtual ~RealtimeControls() = default;
    // Caption of a label or text of an edit.
    virtual bool setText(const QString &name, const QString &text) = 0;
    virtual std::optional<QString> text(const QString &name) const = 0;
    // Whether the control is set visible (not whether its window is on screen).
    virtual std::optional<bool> isVisible(const QString &name) const = 0;
    // Selected entry of a combo box; setting it raises no change event.
    virtual std::optional<int> comboIndex(const QString &name) const = 0;
    virtual bool setComboIndex(const QString &name, int index) = 0;
    // Text of the selected entry; setting selects the entry with that text.
    virtual std::optional<QString> comboText(const QString &name) const = 0;
    virtual bool setComboText(const QString &name, const QString &text) = 0;
};

// RealtimeControls over a window's widgets: labels, line edits and combo boxes looked up by
// their object names each time.
class WidgetRealtimeControls : public RealtimeControls {
public:
    explicit WidgetRealtimeControls(QWidget *window = nullptr) : window_(window) {}
    void setWindow(QWidget *window) { window_ = window; }
    QWidget *window() const { return window_; }

    bool setText(const QString &name, const QString &text) override;
    std::optional<QString> text(const QString &name) const override;
    std::optional<bool> isVisible(const QString &name) const override;
    std::optional<int> comboIndex(const QString &name) const override;
    bool setComboIndex(const QString &name, int index) override;
    std::optional<QString> comboText(const QString &name) const override;
    bool setComboText(const QString &name, const QString &text) override;

private:
    QWidget *find(const QString &name) const;
    QPointer<QWidget> window_;
};

class ReplyParser;
// The parser that handles the link's replies, or nullptr (no device, none, or another handler).
ReplyParser *ParserOf(const TBjb &link);
// Asks the calibrator for an upload: through the link's parser, whose writer then watches it
// from the request on, or as the request alone without one.
bool RequestUpload(DeviceLink &device, UploadWriter::UploadKind kind);

class ReplyParser : public QObject, public ReplyHandler {
    Q_OBJECT
public:
    // The links, the log and the command path are the device link's.
    explicit ReplyParser(DeviceLink *device, QObject *parent = nullptr);
    ~ReplyParser() override;

    void ParseDeviceReply(const QByteArray &reply, int index) override;
    void ParseAuxReply(const QByteArray &reply, int index) override;
    bool DumpImporting() const override;
    void NotebookDumpFrame(const QByteArray &chunk) override;
    // Binary-family packets and 12-channel reports have parsers of their own.
    void ParseBinaryPacket() override;
    void ParseChannelRecords() override;

    UploadWriter &uploads() { return uploads_; }

    // The real-time windows while they are shown (not owned; the window sets and clears
    // them). They are written only while Tdm.RealtimeOpen is set.
    RealtimeControls *RtWindow = nullptr;       // generic window of single-module models
    RealtimeControls *RtModuleWindow = nullptr; // four-module window of the 026 and 086

Q_SIGNALS:
    // The navigation page's identity label (fmdh.Label1). A null caption leaves it as it is.
    void navigationLabelChanged(bool visible, const QString &caption);
    // Menu actions a modular calibrator offers, by action name.
    void actionVisibleChanged(const QString &action, bool visible);
    void actionEnabledChanged(const QString &action, bool enabled);

private:
    class Reply;
    void handleDevice(const QByteArray &reply, const Reply &f);
    void handleOldIdentity(TBjb &link, const Reply &f);
    void handleRange(TBjb &link, const Reply &f);
    void handlePressure(TBjb &link, const Reply &f);
    void storeElectrical(TBjb &link, const Reply &f);
    void handleIdentity(const Reply &f);
    void handleModuleList(const Reply &f);
    void handleOutputState(const Reply &f);
    void handleOutputPressure(const Reply &f);
    void handleModularReading(const Reply &f);
    void handleSingleReading(const Reply &f);
    void offerModularMenu();
    // One module identity of a modular model: kind 1 with "A", 2 with "B", else cleared.
    // Returns the kind.
    int takeModule(int number, const QString &identity);

    DeviceLink *device_;
    TBjb *link_;
    TBjb *aux_;
    QStringList *log_;
    UploadWriter uploads_;
};
