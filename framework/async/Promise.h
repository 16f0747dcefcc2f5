#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "framework/async/UnhandledRejections.h"
#include "framework/errors/InvalidOperationException.h"

namespace KVKit {

template <class T>
class Promise;

namespace PromiseDetail {

template <class T>
struct IsPromise : std::false_type {};
template <class T>
struct IsPromise<Promise<T>> : std::true_type {};

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

enum class PromiseStatus { Pending, Resolved, Rejected };

template <class T>
struct State {
    std::mutex mutex;
    PromiseStatus status = PromiseStatus::Pending;
    std::optional<Stored<T>> value;
    std::exception_ptr error;
    std::vector<std::function<void(State&)>> callbacks;
    bool observed = false;  // some handler has taken charge of the outcome

    ~State() {
        if (status == PromiseStatus::Rejected && !observed) UnhandledRejections::Report(error);
    }
};

// Calls f with the value of a resolved state (or with nothing for void).
template <class T, class F>
decltype(auto) InvokeWithValue(F& f, State<T>& state) {
    if constexpr (std::is_void_v<T>)
        return f();
    else
        return f(static_cast<const T&>(*state.value));
}

// Calls a rejection handler, which takes either the exception_ptr or a std::exception.
template <class G>
decltype(auto) InvokeWithError(G& g, const std::exception_ptr& error) {
    if constexpr (std::is_invocable_v<G&, std::exception_ptr>) {
        return g(error);
    } else {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return g(e);
        } catch (...) {
            const std::runtime_error unknown("unknown exception");
            return g(static_cast<const std::exception&>(unknown));
        }
    }
}

template <class G>
struct ErrorHandlerResult {
    using type =
        std::conditional_t<std::is_invocable_v<G&, std::exception_ptr>, std::invoke_result<G&, std::exception_ptr>,
                           std::invoke_result<G&, const std::exception&>>::type;
};

}  // namespace PromiseDetail

// A value that arrives later, or an error instead. Handlers attached with Then, Catch and Finally
// run on the thread that settles the promise (at once when it is already settled). A rejection
// that reaches no handler before the last copy of the promise is released is reported through
// UnhandledRejections. Copies share one state.
template <class T>
class Promise {
public:
    using ValueType = T;
    using State = PromiseDetail::State<T>;
    using Stored = PromiseDetail::Stored<T>;

    Promise() : state_(std::make_shared<State>()) {}

    static Promise Resolved(Stored value = {}) {
        Promise p;
        p.Settle(PromiseDetail::PromiseStatus::Resolved, std::move(value), nullptr);
        return p;
    }
    static Promise Rejected(std::exception_ptr error) {
        Promise p;
        p.Reject(std::move(error));
        return p;
    }
    template <class E>
    requires std::is_base_of_v<std::exception, std::decay_t<E>>
    static Promise Rejected(E&& error) { return Rejected(std::make_exception_ptr(std::forward<E>(error))); }

    void Resolve() requires std::is_void_v<T> { Settle(PromiseDetail::PromiseStatus::Resolved, Stored{}, nullptr); }
    void Resolve(Stored value) requires(!std::is_void_v<T>) {
        Settle(PromiseDetail::PromiseStatus::Resolved, std::move(value), nullptr);
    }
    void Reject(std::exception_ptr error) {
        if (!error) error = std::make_exception_ptr(std::invalid_argument("Promise rejected without an error"));
        Settle(PromiseDetail::PromiseStatus::Rejected, std::nullopt, std::move(error));
    }
    template <class E>
    requires std::is_base_of_v<std::exception, std::decay_t<E>>
    void Reject(E&& error) { Reject(std::make_exception_ptr(std::forward<E>(error))); }

    bool IsPending() const { return Status() == PromiseDetail::PromiseStatus::Pending; }
    bool IsResolved() const { return Status() == PromiseDetail::PromiseStatus::Resolved; }
    bool IsRejected() const { return Status() == PromiseDetail::PromiseStatus::Rejected; }
    bool IsValid() const { return state_ != nullptr; }

    // onResolved takes the value (nothing for void) and returns a value, nothing, or another
    // promise to wait for. A rejection, or an error thrown by onResolved, rejects the result.
    template <class F>
    auto Then(F onResolved) const {
        using R = std::remove_cvref_t<decltype(PromiseDetail::InvokeWithValue<T>(onResolved, std::declval<State&>()))>;
        if constexpr (PromiseDetail::IsPromise<R>::value) {
            using U = typename R::ValueType;
            Promise<U> next;
            Subscribe([next, f = std::move(onResolved)](State& s) mutable {
                if (s.status == PromiseDetail::PromiseStatus::Rejected) return next.Reject(s.error);
                try {
                    R inner = PromiseDetail::InvokeWithValue<T>(f, s);
                    inner.Forward(next);
                } catch (...) {
                    next.Reject(std::current_exception());
                }
            });
            return next;
        } else {
            Promise<R> next;
            Subscribe([next, f = std::move(onResolved)](State& s) mutable {
                if (s.status == PromiseDetail::PromiseStatus::Rejected) return next.Reject(s.error);
                try {
                    if constexpr (std::is_void_v<R>) {
                        PromiseDetail::InvokeWithValue<T>(f, s);
                        next.Resolve();
                    } else {
                        next.Resolve(PromiseDetail::InvokeWithValue<T>(f, s));
                    }
                } catch (...) {
                    next.Reject(std::current_exception());
                }
            });
            return next;
        }
    }

    // onRejected takes std::exception_ptr or const std::exception&. When it returns nothing the
    // result is a Promise<void> that resolves once the outcome is known; when it returns a T the
    // result is a Promise<T> that keeps the value or takes the handler's replacement.
    template <class G>
    auto Catch(G onRejected) const {
        using R = typename PromiseDetail::ErrorHandlerResult<G>::type;
        if constexpr (std::is_void_v<R>) {
            Promise<void> next;
            Subscribe([next, g = std::move(onRejected)](State& s) mutable {
                if (s.status == PromiseDetail::PromiseStatus::Resolved) return next.Resolve();
                try {
                    PromiseDetail::InvokeWithError(g, s.error);
                    next.Resolve();
                } catch (...) {
                    next.Reject(std::current_exception());
                }
            });
            return next;
        } else {
            static_assert(std::is_convertible_v<R, Stored>, "a rejection handler returns nothing or the promised type");
            Promise<T> next;
            Subscribe([next, g = std::move(onRejected)](State& s) mutable {
                if (s.status == PromiseDetail::PromiseStatus::Resolved) return next.Resolve(*s.value);
                try {
                    next.Resolve(PromiseDetail::InvokeWithError(g, s.error));
                } catch (...) {
                    next.Reject(std::current_exception());
                }
            });
            return next;
        }
    }

    // Runs f once the promise settles either way; the result carries the same outcome,
    // or the error f throws.
    template <class F>
    Promise<T> Finally(F f) const {
        Promise<T> next;
        Subscribe([next, f = std::move(f)](State& s) mutable {
            try {
                f();
            } catch (...) {
                return next.Reject(std::current_exception());
            }
            next.Copy(s);
        });
        return next;
    }

    // Settles target with this promise's outcome when it is known.
    void Forward(Promise<T> target) const {
        Subscribe([target](State& s) mutable { target.Copy(s); });
    }

private:
    template <class>
    friend class Promise;

    PromiseDetail::PromiseStatus Status() const {
        if (!state_) return PromiseDetail::PromiseStatus::Pending;
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }

    void Copy(State& s) {
        if (s.status == PromiseDetail::PromiseStatus::Rejected)
            Reject(s.error);
        else
            Settle(PromiseDetail::PromiseStatus::Resolved, *s.value, nullptr);
    }

    void Subscribe(std::function<void(State&)> callback) const {
        if (!state_) throw InvalidOperationException("Promise has no state (moved from)");
        {
            std::lock_guard lock(state_->mutex);
            state_->observed = true;
            if (state_->status == PromiseDetail::PromiseStatus::Pending) {
                state_->callbacks.push_back(std::move(callback));
                return;
            }
        }
        callback(*state_);
    }

    void Settle(PromiseDetail::PromiseStatus status, std::optional<Stored> value, std::exception_ptr error) {
        if (!state_) throw InvalidOperationException("Promise has no state (moved from)");
        std::vector<std::function<void(State&)>> callbacks;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status != PromiseDetail::PromiseStatus::Pending)
                throw InvalidOperationException("Promise is already settled");
            state_->status = status;
            state_->value = std::move(value);
            state_->error = std::move(error);
            callbacks.swap(state_->callbacks);
        }
        // Keep the state alive while its handlers run, even if they drop the last other copy.
        auto keep = state_;
        for (auto& callback : callbacks) callback(*keep);
    }

    std::shared_ptr<State> state_;
};

}  // namespace KVKit
