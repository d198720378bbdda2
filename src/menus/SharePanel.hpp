#pragma once
// The desktop's stand-in for a phone's share sheet: when the device is asked to share, this
// panel opens with the sheet's title and the message, and offers to copy the message or to
// send it by e-mail. It sits on an object that stays active; `panel` is what it shows. Back
// closes it, and only it: the screen under it hands its back to closeOnBack() first.

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace engine {
class UIText;
struct ShareRequest;
}  // namespace engine

namespace quorbel {

class SharePanel : public engine::Behaviour {
public:
    /// The panel shown while a share is offered (hidden until then).
    engine::Ref<engine::GameObject> panel;
    /// Shows the share sheet's title.
    engine::Ref<engine::UIText> titleText;
    /// Shows the message.
    engine::Ref<engine::UIText> messageText;
    /// The copy button's label, which says when the message was copied.
    engine::Ref<engine::UIText> copyLabel;

    static constexpr const char* copyText = "Copy";
    static constexpr const char* copiedText = "Copied!";
    /// Seconds "Copied!" shows before the panel closes.
    static constexpr float copiedSeconds = 0.8f;

    /// Opens the panel for `request`.
    void show(const engine::ShareRequest& request);
    /// Closes the panel.
    void hide();
    /// Back over the open panel closes it and uses up the press, so the same hold opens nothing
    /// beneath (a screen's own back reads Back after this). Nothing when the panel is closed.
    void closeOnBack();
    /// Puts the message on the clipboard, says so on the button, and closes the panel a moment
    /// later.
    void copyMessage();
    /// Opens an e-mail with the subject and the message, and closes the panel.
    void sendEmail();

    /// The subject and message of the share on offer.
    const std::string& subject() const { return subject_; }
    const std::string& message() const { return message_; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    std::string subject_;
    std::string message_;
    std::uint64_t listener_ = 0;
};

}  // namespace quorbel
