#pragma once
// A small change signal for the platform controls: a model sends, its views listen. A
// Connection is the listener's handle; dropping it disconnects, so a view that goes away never
// gets a call on a dead object. Sending walks a copy of the listener list, so a handler may
// connect or disconnect (itself or others) while a send is running.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace corvalet::platform {

namespace detail {
// What a Connection and its Signal share: the Signal drops its side when it dies, the
// Connection drops its side when it disconnects, so either may go first.
struct SlotState {
    bool connected = true;
    bool blocked = false;
};
} // namespace detail

class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotState> state) : m_state(std::move(state)) { }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : m_state(std::exchange(other.m_state, {})) { }
    Connection& operator=(Connection&& other) noexcept
    {
        if (this != &other) {
            disconnect();
            m_state = std::exchange(other.m_state, {});
        }
        return *this;
    }
    ~Connection() { disconnect(); }

    void disconnect()
    {
        if (auto state = m_state.lock())
            state->connected = false;
        m_state.reset();
    }
    // While blocked the handler is skipped; the connection stays.
    void block(bool blocked)
    {
        if (auto state = m_state.lock())
            state->blocked = blocked;
    }
    [[nodiscard]] bool connected() const
    {
        auto state = m_state.lock();
        return state && state->connected;
    }
    [[nodiscard]] bool blocked() const
    {
        auto state = m_state.lock();
        return state && state->blocked;
    }

private:
    std::weak_ptr<detail::SlotState> m_state;
};

template<class... Args> class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal()
    {
        *m_alive = false;
        for (auto& slot : m_slots)
            slot.state->connected = false;
    }

    [[nodiscard]] Connection connect(std::function<void(Args...)> handler)
    {
        prune();
        auto state = std::make_shared<detail::SlotState>();
        m_slots.push_back(Slot{state, std::make_shared<std::function<void(Args...)>>(std::move(handler))});
        return Connection(state);
    }

    void send(Args... args)
    {
        // The copy keeps both the list and each handler alive through the calls, even when a
        // handler disconnects itself or the list grows.
        const std::vector<Slot> receivers = m_slots;
        // A handler may destroy the signal's owner, and the signal with it: from then on only
        // these locals are touched (the destructor disconnected every receiver still waiting).
        const std::shared_ptr<bool> alive = m_alive;
        for (const auto& slot : receivers) {
            if (slot.state->connected && !slot.state->blocked)
                (*slot.handler)(args...);
        }
        if (*alive)
            prune();
    }

    [[nodiscard]] std::size_t connectionCount() const
    {
        return std::size_t(
            std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return s.state->connected; }));
    }

private:
    struct Slot {
        std::shared_ptr<detail::SlotState> state;
        std::shared_ptr<std::function<void(Args...)>> handler;
    };

    void prune()
    {
        std::erase_if(m_slots, [](const Slot& s) { return !s.state->connected; });
    }

    std::vector<Slot> m_slots;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// One answer a model asks of whoever shows it (the width of a text in the view's font, the grid
// the user works in). Unlike a Signal, one handler answers: the one set last that is still
// connected. Setting hands back the handler's Connection, which the setter keeps for as long as
// the handler may be called and drops when it goes (a view in its destructor, with its other
// connections): the model then never calls into a setter that is gone, and an earlier setter
// that is still there answers again.
template<class Signature> class Hook;

template<class R, class... Args> class Hook<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;

    Hook() = default;
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;
    ~Hook()
    {
        for (auto& slot : m_slots)
            slot.state->connected = false;
    }

    [[nodiscard]] Connection set(Handler handler)
    {
        std::erase_if(m_slots, [](const Slot& s) { return !s.state->connected; });
        auto state = std::make_shared<detail::SlotState>();
        m_slots.push_back(Slot{state, std::make_shared<const Handler>(std::move(handler))});
        return Connection(state);
    }

    // The handler that answers now, kept alive for the call even when it lets go meanwhile;
    // null when no handler is connected (or the last ones are blocked or empty).
    [[nodiscard]] std::shared_ptr<const Handler> current() const
    {
        for (auto it = m_slots.rbegin(); it != m_slots.rend(); ++it)
            if (it->state->connected && !it->state->blocked && *it->handler)
                return it->handler;
        return nullptr;
    }
    [[nodiscard]] explicit operator bool() const { return current() != nullptr; }

private:
    struct Slot {
        std::shared_ptr<detail::SlotState> state;
        std::shared_ptr<const Handler> handler;
    };
    std::vector<Slot> m_slots;
};

} // namespace corvalet::platform
