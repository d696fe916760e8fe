#pragma once
// What the application tells the game about itself. A component that wants to
// know also derives from ApplicationListener:
//     class DataManager : public dusk::Component, public dusk::ApplicationListener
// and ApplicationEvents calls it while it is active and enabled. Calls come on the
// main thread, between frames, only when the state changes (never at start).
namespace dusk {

class ApplicationListener {
public:
    virtual ~ApplicationListener() = default;
    /// The window gained (true) or lost (false) the input focus; console `focus on|off`.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    /// The app went to the background (true: minimised, console `pause`) or came back.
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// The app is about to quit (window closed, console `quit` or the end of a console
    /// script, a termination signal); called once, while every object still exists.
    virtual void OnApplicationQuit() {}
};

}  // namespace dusk
