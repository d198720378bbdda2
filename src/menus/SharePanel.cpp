/*
 * Registers for the device's share requests on waking, and for each one keeps a copy of the
 * subject and message and opens the panel. Copying and e-mailing work from those copies, so the
 * request need not outlive the call to show(). Both end by hiding the panel, which leaves the
 * stored strings in place.
 */
#include "menus/SharePanel.hpp"

#include "platform/core/Input.hpp"
#include "platform/core/World.hpp"
#include "platform/device/Device.hpp"
#include "platform/ui/UIText.hpp"
#include "sound/GameAudio.hpp"

namespace quorbel {

void SharePanel::awake() {
    if (panel) panel->setActive(false);
    engine::Device* device = world().service<engine::Device>();
    if (device == nullptr) return;
    // The device outlives this screen: the handler reaches the panel through a handle, and is
    // removed when the screen goes.
    const engine::Ref<SharePanel> self(this);
    listener_ = device->addShareListener([self](const engine::ShareRequest& request) {
        if (SharePanel* p = self.get()) p->show(request);
    });
}

void SharePanel::onDestroy() {
    // A zero id means no listener was registered, as when awake() found no device.
    if (engine::Device* device = world().service<engine::Device>(); device != nullptr && listener_ != 0) {
        device->removeShareListener(listener_);
    }
    listener_ = 0;
}

void SharePanel::show(const engine::ShareRequest& request) {
    GameAudio::play(sounds::prompt);
    subject_ = request.subject;
    message_ = request.message;
    if (titleText) titleText->text = request.title;
    if (messageText) messageText->text = request.message;
    // Undoes the "Copied!" that an earlier copy left on the label.
    if (copyLabel) copyLabel->text = copyText;
    if (panel) panel->setActive(true);
}

void SharePanel::hide() {
    if (panel) panel->setActive(false);
}

void SharePanel::closeOnBack() {
    engine::Input& input = world().input();
    if (!panel || !panel->activeInHierarchy() || !input.backHeld()) return;
    hide();
    input.consumeBack();
}

void SharePanel::copyMessage() {
    if (engine::Device* device = world().service<engine::Device>()) device->copyToClipboard(message_);
    // With no label to carry the confirmation there is nothing to wait for, so the panel closes at
    // once.
    if (!copyLabel) {
        hide();
        return;
    }
    copyLabel->text = copiedText;
    wait(copiedSeconds, [this] { hide(); });
}

void SharePanel::sendEmail() {
    if (engine::Device* device = world().service<engine::Device>()) {
        device->openUrl(engine::Device::mailtoUrl(subject_, message_));
    }
    hide();
}

}  // namespace quorbel
