#pragma once

#include <functional>

// The check of one form: the page that shows the form sets it, so that it runs the validators of its
// fields and shows their messages. Without a page nothing is checked here.
class FormKey {
public:
    bool validate() const { return !m_check || m_check(); }
    void setCheck(std::function<bool()> check) { m_check = std::move(check); }

private:
    std::function<bool()> m_check;
};
