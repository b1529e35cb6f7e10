#include "step_reading.h"

#include "device_clock.h"
#include "device_link.h"
#include "device_ops.h"
#include "publicfun.h"

#include <algorithm>
#include <utility>

namespace {
constexpr int kConfirmPollMs = 50; // a press looks for the output's confirmation this often
} // namespace

void StepReading::newStep()
{
    endPress();
    ++shown_;
    takenHeldAtMs_.reset();
    takenHeldHeard_.reset();
    shownHeard_ = repliesTaken();
    restart();
}

void StepReading::restart()
{
    ++serial_;
    set_ = false;
    tickets_.clear();
    has_ = false;
    reading_.clear();
    fault_ = ReadingFault::NoAnswer;
}

namespace {
// The ticket of the output just sent. A family that confirms no output by an answer of its own
// (the binary family's acknowledgement came before the command returned, the 12-channel model
// confirms nothing) has it confirmed now.
OutputTicket sentTicket(TBjb &link)
{
    OutputTicket ticket = link.LastOutput;
    if (ticket.id == 0)
        ticket.sent = link.ReadingMark();
    return ticket;
}
} // namespace

void StepReading::outputSent(bool set)
{
    restart();
    set_ = set;
    tickets_ << sentTicket(*link_);
    lastSentMs_ = devclock::now();
}

void StepReading::shownWithoutOutput()
{
    restart();
    set_ = true;
    OutputTicket ticket; // no id: nothing awaits a confirmation
    ticket.sent = link_->ReadingMark();
    tickets_ << ticket;
    lastSentMs_ = devclock::now();
}

bool StepReading::holdPress()
{
    if (waiting_ == 0)
        return false;
    // A second press while one is held is the same press: it keeps the time of the first.
    if (!held_) {
        heldAtMs_ = devclock::now();
        heldHeard_ = repliesTaken();
    }
    held_ = true;
    heldStep_ = shown_;
    return true;
}

bool StepReading::leaveWait()
{
    if (waiting_ > 0)
        --waiting_;
    if (waiting_ > 0 || !std::exchange(held_, false) || heldStep_ != shown_)
        return false;
    takenHeldAtMs_ = heldAtMs_;
    takenHeldHeard_ = heldHeard_;
    return true;
}

void StepReading::endPress(bool taken)
{
    if (!held_ && (!pressing_ || pressEnded_))
        return;
    held_ = false;
    pressEnded_ = pressing_;
    if (!taken)
        ShowInfo(PressEndedMessage());
}

bool StepReading::refusePress()
{
    if (!pressing_ || !pressEnded_)
        return false;
    ShowInfo(PressEndedMessage());
    return true;
}

qint64 StepReading::repliesTaken() const
{
    return link_->Device ? link_->Device->RepliesTaken() : 0;
}

bool StepReading::silentSince(qint64 heard) const
{
    return link_->Device && repliesTaken() == heard;
}

OutputState StepReading::output(ReadingStamp *at) const
{
    if (!set_)
        return OutputState::Unconfirmed;
    // Every output of the step sets the same value: the first confirmed sets the step.
    bool pending = false;
    bool confirmed = false;
    ReadingStamp first;
    for (const OutputTicket &ticket : tickets_) {
        ReadingStamp when;
        switch (link_->OutputConfirmation(ticket, &when)) {
        case OutputState::Confirmed:
            if (!confirmed || when.serial < first.serial)
                first = when;
            confirmed = true;
            break;
        case OutputState::Pending:
            pending = true;
            break;
        case OutputState::Unconfirmed:
            break;
        }
    }
    if (confirmed) {
        if (at)
            *at = first;
        return OutputState::Confirmed;
    }
    return pending ? OutputState::Pending : OutputState::Unconfirmed;
}

bool StepReading::resendIfUnconfirmed()
{
    if (!resend_ || !set_ || devclock::now() - lastSentMs_ < kLateReplyGuardMs)
        return false;
    const OutputState state = output();
    if (state == OutputState::Confirmed)
        return false;
    const int serial = serial_;
    lastSentMs_ = devclock::now();
    const bool sent = resend_();
    if (serial != serial_ || !sent)
        return false;
    tickets_ << sentTicket(*link_);
    return true;
}

bool StepReading::take(const QString &reading)
{
    if (reading.isEmpty()) {
        fault_ = link_->LastReadingFault;
        return false;
    }
    has_ = true;
    reading_ = reading;
    fault_ = ReadingFault::None;
    return true;
}

bool StepReading::poll(const QString &mask, const QString &module)
{
    ReadingStamp confirmed;
    if (output(&confirmed) != OutputState::Confirmed) {
        fault_ = ReadingFault::NoAnswer;
        resendIfUnconfirmed();
        return false;
    }
    const int serial = serial_;
    const QString reading = link_->ReadMeasurement(mask, module, false, confirmed);
    // A step shown meanwhile is not the step this reading was asked for.
    if (serial != serial_)
        return false;
    return take(reading);
}

bool StepReading::await(const QString &mask, const QString &module, const std::function<bool()> &keepGoing)
{
    const int serial = serial_;
    const auto going = [&] { return serial == serial_ && !pressEnded_ && keepGoing(); };
    // A held press counts from when it was made.
    const qint64 pressedAt = std::exchange(takenHeldAtMs_, std::nullopt).value_or(devclock::now());
    const qint64 heardAtPress = takenHeldHeard_.value_or(repliesTaken());
    takenHeldHeard_.reset();
    // Nothing answered since the press for a guard time; and the step's output unconfirmed, or
    // nothing answered since the step was shown either (an answer lost after the confirmation
    // holds the line quiet a while, which is waited out).
    const auto silentTooLong = [&] {
        return devclock::now() >= pressedAt + kLateReplyGuardMs && silentSince(heardAtPress)
            && (silentSince(shownHeard_) || output() != OutputState::Confirmed);
    };
    pressing_ = true;
    pressEnded_ = false;
    ShowWait();
    // The confirmation: up to the guard time from the press, and once more that long after the
    // output is sent again.
    qint64 until = pressedAt + kLateReplyGuardMs;
    bool resent = false;
    for (;;) {
        const OutputState state = output();
        if (state == OutputState::Confirmed || !going() || silentTooLong())
            break;
        if (!resent && set_ && resendIfUnconfirmed()) {
            resent = true;
            until = std::max(until, devclock::now() + kLateReplyGuardMs);
        } else if (state == OutputState::Unconfirmed || devclock::now() >= until) {
            break;
        }
        PumpDelay(kConfirmPollMs);
    }
    ReadingStamp confirmed;
    bool counted = false;
    if (!going()) {
        // closing, or another step shown: nothing for this one
    } else if (output(&confirmed) != OutputState::Confirmed) {
        fault_ = ReadingFault::NoAnswer;
    } else {
        const QString reading =
            link_->AwaitMeasurement(mask, module, confirmed, [&] { return going() && !silentTooLong(); });
        const bool ours = serial == serial_ && !pressEnded_;
        if (ours && reading.isEmpty() && silentTooLong())
            fault_ = ReadingFault::NoAnswer;
        else
            counted = ours && take(reading);
    }
    pressing_ = false;
    pressEnded_ = false;
    HideWait();
    return counted;
}
