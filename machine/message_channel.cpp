/*
 * Passes messages between the program and a transport. Pump lets the transport deliver into the
 * inbox and report state changes, and TakeMessage hands messages out in order of arrival.
 */
#include "machine/message_channel.h"

namespace platform {

void MessageChannel::Open(const std::string& address) {
    inbox_.clear();
    reason_.clear();
    if (!transport_) {
        SetState(ChannelState::kLost, "this display has no network");
        return;
    }
    // Set before the transport opens: while the state is kClosed, SetState would drop a kOpen or
    // kLost reported from within that call.
    state_ = ChannelState::kConnecting;
    transport_->Open(address);
}

void MessageChannel::Send(std::string message) {
    if (transport_ && state_ == ChannelState::kOpen) transport_->Send(std::move(message));
}

void MessageChannel::Close() {
    if (transport_) transport_->Close();
    inbox_.clear();
    state_ = ChannelState::kClosed;
}

std::optional<std::string> MessageChannel::TakeMessage() {
    if (inbox_.empty()) return std::nullopt;
    std::string message = std::move(inbox_.front());
    inbox_.pop_front();
    return message;
}

void MessageChannel::SetState(ChannelState state, std::string reason) {
    // A closed channel stays closed: a connection ending after the program
    // closed it says nothing more.
    if (state_ == ChannelState::kClosed && state != ChannelState::kConnecting) return;
    if (state != state_) changed_ = true;
    state_ = state;
    if (!reason.empty()) reason_ = std::move(reason);
}

bool MessageChannel::Pump() {
    if (!transport_ || state_ == ChannelState::kClosed) return false;
    const size_t before = inbox_.size();
    transport_->Pump(*this);
    // A change of state counts as an arrival even without a message, so the machine's idle count
    // restarts for it too.
    const bool arrived = inbox_.size() != before || changed_;
    changed_ = false;
    return arrived;
}

void MessageChannel::WaitForActivity(int ms) {
    if (!transport_ || !inbox_.empty()) return;
    transport_->Wait(ms);
    Pump();
}

}  // namespace platform
