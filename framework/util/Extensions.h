#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/async/Promise.h"
#include "framework/async/Task.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/ExceptionText.h"
#include "framework/errors/KVException.h"
#include "framework/errors/KVStatusCode.h"
#include "framework/log/KVDebug.h"
#include "framework/log/LogManagement.h"
#include "framework/log/SourceTypes.h"
#include "framework/util/TextFormat.h"

namespace KVKit {

// The framework's toolbox: logging on any object (the source is the object's class name),
// argument checks, invariant formatting, string and path helpers, and the task-to-promise bridge.
class Extensions {
public:
    // ---- logging ------------------------------------------------------------------------------
    // logSource is an object, or a pointer / smart pointer to one (a null one is an error naming
    // "logSource"). The message is formatted only when parameters are given.

    template <class S, class... A>
    static void Log(const S& logSource, std::string_view message, const A&... parameters) {
        Write(logSource, LogLevel::Verbose, SourceTypes::Undefined, GetFormattedMessage(message, parameters...));
    }
    template <class S, class... A>
    static void Log(const S& logSource, std::string_view message, SourceTypes sourceType, const A&... parameters) {
        Write(logSource, LogLevel::Verbose, sourceType, GetFormattedMessage(message, parameters...));
    }
    template <class S>
    static void LogColor(const S& logSource, std::string_view message, std::string_view hexColor,
                         SourceTypes sourceType = SourceTypes::Undefined) {
        auto source = SourceName(logSource);
        LogManagement::LogColor(std::move(source), std::string(message), std::string(hexColor), LogLevel::Verbose,
                                sourceType);
    }
    template <class S, class... A>
    static void LogInfo(const S& logSource, std::string_view message, SourceTypes sourceType, const A&... parameters) {
        Write(logSource, LogLevel::Info, sourceType, GetFormattedMessage(message, parameters...));
    }
    template <class S, class... A>
    static void LogWarning(const S& logSource, std::string_view message, const A&... parameters) {
        Write(logSource, LogLevel::Warning, SourceTypes::Undefined, GetFormattedMessage(message, parameters...));
    }
    template <class S, class... A>
    static void LogWarning(const S& logSource, std::string_view message, SourceTypes sourceType,
                           const A&... parameters) {
        Write(logSource, LogLevel::Warning, sourceType, GetFormattedMessage(message, parameters...));
    }
    template <class S, class... A>
    static void LogError(const S& logSource, std::string_view message, const A&... parameters) {
        Write(logSource, LogLevel::Error, SourceTypes::Undefined, GetFormattedMessage(message, parameters...));
    }
    // "Error: <CODE>. <message>", also for UNDEFINED.
    template <class S, class... A>
    static void LogError(const S& logSource, std::string_view message, KVStatusCode code, const A&... parameters) {
        Write(logSource, LogLevel::Error, SourceTypes::Undefined,
              TextFormat::Format("Error: {0}. {1}", code, GetFormattedMessage(message, parameters...)));
    }
    // "<Error: CODE.> <message>"; without a code the text starts with a blank.
    template <class S, class... A>
    static void LogError(const S& logSource, std::string_view message, KVStatusCode code, SourceTypes sourceType,
                         const A&... parameters) {
        Write(logSource, LogLevel::Error, sourceType, CodedMessage(code, GetFormattedMessage(message, parameters...)));
    }
    template <class S, class... A>
    static void LogCritical(const S& logSource, std::string_view message, KVStatusCode code, SourceTypes sourceType,
                            const A&... parameters) {
        Write(logSource, LogLevel::Critical, sourceType,
              CodedMessage(code, GetFormattedMessage(message, parameters...)));
    }

    // The message unchanged without parameters, else filled with them (a bad format throws FormatException).
    template <class... A>
    static std::string GetFormattedMessage(std::string_view message, const A&... parameters) {
        if constexpr (sizeof...(A) == 0)
            return std::string(message);
        else
            return TextFormat::Format(message, parameters...);
    }

    // ---- task to promise ----------------------------------------------------------------------

    // A promise settled when the task ends: resolved with its result, rejected with a KVException
    // (OPERATION_CANCELLED) when it was cancelled, or with the task's own error when it failed.
    // Settled on the thread that ends the task.
    template <class T>
    static Promise<T> ToPromise(const Task<T>& task, std::string taskDescription = {}) {
        Promise<T> promise;
        task.ContinueWith([promise, taskDescription](const Task<T>& ended) mutable {
            if (TryRejectPromise(ended, taskDescription, promise)) return;
            KVDebug::Log("Task completed. Converting to promise.");
            if constexpr (std::is_void_v<T>)
                promise.Resolve();
            else
                promise.Resolve(ended.Result());
        });
        return promise;
    }

    // Rejects the promise when the task did not complete successfully; true when it did so.
    template <class T, class P>
    static bool TryRejectPromise(const Task<T>& task, const std::string& taskDescription, P& equivalentPromise) {
        std::string subject = taskDescription.empty() ? "The task" : "The task [" + taskDescription + "]";
        switch (task.Status()) {
            case TaskStatus::Canceled:
                equivalentPromise.Reject(
                    KVException(subject + " has been cancelled", KVStatusCode::OPERATION_CANCELLED));
                return true;
            case TaskStatus::Faulted:
                equivalentPromise.Reject(task.Exception());
                return true;
            case TaskStatus::RanToCompletion:
                return false;
            default:
                Reject(&equivalentPromise, subject + " failed with an inconsistent state");
                return true;
        }
    }

    // Rejects the promise, when there is one, with a KVException of ERROR_OPERATION.
    template <class P>
    static void Reject(P* promise, const std::string& errorMessage) {
        if (promise) promise->Reject(KVException(errorMessage, KVStatusCode::ERROR_OPERATION));
    }

    // ---- argument checks ----------------------------------------------------------------------

    template <class T>
    static void ThrowIfNull(const T& argument, const std::string& argumentName) {
        if (!argument) throw ArgumentNullException(argumentName);
    }
    static void ThrowIfNullOrEmpty(const char* argument, const std::string& argumentName);
    static void ThrowIfNullOrEmpty(std::string_view argument, const std::string& argumentName);

    // ---- text ---------------------------------------------------------------------------------

    template <class... A>
    static std::string FormatInvariant(std::string_view format, const A&... args) {
        return TextFormat::Format(format, args...);
    }
    template <class... A>
    static std::string& AppendFormatInvariant(std::string& builder, std::string_view format, const A&... args) {
        builder += TextFormat::Format(format, args...);
        return builder;
    }
    static bool EqualsOrdinal(std::string_view a, std::string_view b) { return a == b; }
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
    static void Clear(std::string& builder) { builder.clear(); }
    // Drops the characters this platform forbids in a file name ('/' and NUL).
    static std::string RemoveInvalidFileNameCharacters(std::string_view fileName);

    // ---- paths (an empty path counts as absent) -----------------------------------------------

    // Whether the absolute, normalised file path lies inside the directory, compared by whole
    // path components ("/a/bc" is not under "/a/b").
    static bool IsUnderDirectory(const std::filesystem::path& filePath, const std::filesystem::path& directoryPath);
    // The path below parentDirectory, without a leading separator; a path outside it is an error.
    static std::filesystem::path MakeRelativeTo(const std::filesystem::path& originalFilePath,
                                                const std::filesystem::path& parentDirectory);
    // A rooted path unchanged, else the path under the directory.
    static std::filesystem::path EnsureAbsolute(const std::filesystem::path& relativeFilePath,
                                                const std::filesystem::path& defaultParentDirectory);

    // ---- collections --------------------------------------------------------------------------

    // Fisher-Yates from the end, with a generator seeded from the clock.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        std::mt19937 generator(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
        for (size_t i = list.size(); i > 1; --i) {
            std::uniform_int_distribution<size_t> pick(0, i - 1);
            std::swap(list[pick(generator)], list[i - 1]);
        }
    }
    // The value under the key; created once with create() when missing.
    template <class Map, class Key, class Create>
    static typename Map::mapped_type& Ensure(Map& dictionary, const Key& desiredKey, Create&& createFunction) {
        auto it = dictionary.find(desiredKey);
        if (it == dictionary.end()) it = dictionary.emplace(desiredKey, createFunction()).first;
        return it->second;
    }

    // The name logs give an object: its unqualified class name.
    template <class S>
    static std::string SourceName(const S& logSource) {
        if constexpr (std::is_pointer_v<S>) {
            if (!logSource) throw ArgumentNullException("logSource");
            return ExceptionText::ShortTypeName(typeid(*logSource));
        } else if constexpr (requires {
                                 logSource.get();
                                 *logSource;
                             }) {
            if (!logSource) throw ArgumentNullException("logSource");
            return ExceptionText::ShortTypeName(typeid(*logSource));
        } else {
            return ExceptionText::ShortTypeName(typeid(logSource));
        }
    }

private:
    template <class S>
    static void Write(const S& logSource, LogLevel level, SourceTypes sourceType, std::string message) {
        LogManagement::Log(SourceName(logSource), std::move(message), level, sourceType);
    }
    static std::string CodedMessage(KVStatusCode code, const std::string& message);
};

}  // namespace KVKit
