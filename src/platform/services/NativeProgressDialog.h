#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class ModalPanel;

/// A bar with two texts above everything else in the window. The user cannot close it; it goes when it is
/// disposed of or nothing holds it.
class NativeProgressDialog : public Object {
public:
    explicit NativeProgressDialog(double maximum = 100) : m_Maximum(maximum) {}
    ~NativeProgressDialog() override;

    const std::string& title() const { return m_Title; }
    void setTitle(const std::string& title);
    const std::string& message() const { return m_Message; }
    void setMessage(const std::string& message);
    /// From 0 to the maximum.
    double progress() const { return m_Progress; }
    void setProgress(double progress);

    bool isShowing() const { return m_Panel != nullptr; }
    void show();
    void dispose();

private:
    void refresh();

    double m_Maximum;
    double m_Progress = 0;
    std::string m_Title;
    std::string m_Message;
    Ref<ModalPanel> m_Panel;
};

}  // namespace driftkin
