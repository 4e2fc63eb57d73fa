// Stands in for the app store's update and review services: there is no update, and no prompt is shown.
#pragma once

#include <string>

#include "platform/base/clock.h"
#include "platform/base/enum_names.h"

namespace Online {

enum class StoreError { NoError, StoreNotFound, RequestFailed, UserCanceled };
ENUM_NAMES(StoreError, NoError, StoreNotFound, RequestFailed, UserCanceled)

// Done from the frame after it was made. A routine can co_await it.
class StoreRequest {
public:
    explicit StoreRequest(StoreError error) : _error(error), _frame(Engine::Time::FrameCount()) {}

    bool IsDone() const { return Engine::Time::FrameCount() != _frame; }
    StoreError Error() const { return _error; }
    bool IsSuccessful() const { return _error == StoreError::NoError; }

private:
    StoreError _error;
    int _frame;
};

template <class T>
class StoreQuery : public StoreRequest {
public:
    StoreQuery(StoreError error, T result) : StoreRequest(error), _result(std::move(result)) {}
    const T& Result() const { return _result; }

private:
    T _result;
};

enum class UpdateAvailability { Unknown, UpdateNotAvailable, UpdateAvailable };
ENUM_NAMES(UpdateAvailability, Unknown, UpdateNotAvailable, UpdateAvailable)

enum class AppUpdateType { Flexible, Immediate };

struct AppUpdateInfo {
    bool IsUpdateTypeAllowed(AppUpdateType type) const {
        return type == AppUpdateType::Immediate ? ImmediateAllowed : FlexibleAllowed;
    }
    std::string ToString() const;

    UpdateAvailability Availability = UpdateAvailability::UpdateNotAvailable;
    int Priority = 0;
    int AvailableVersionCode = 0;
    bool ImmediateAllowed = true;
    bool FlexibleAllowed = true;
};

class AppUpdates {
public:
    StoreQuery<AppUpdateInfo> GetAppUpdateInfo() const { return {Error, Offered}; }
    // Nothing is ever installed, so control always comes back.
    StoreRequest StartUpdate(const AppUpdateInfo& info, AppUpdateType type) const {
        return StoreRequest(info.IsUpdateTypeAllowed(type) ? Error : StoreError::RequestFailed);
    }
    StoreRequest CompleteUpdate() const { return StoreRequest(Error); }

    AppUpdateInfo Offered;
    StoreError Error = StoreError::NoError;
};

struct ReviewInfo {};

class StoreReview {
public:
    StoreQuery<ReviewInfo> RequestReviewFlow() const { return {RequestError, {}}; }
    StoreRequest LaunchReviewFlow(const ReviewInfo&) const { return StoreRequest(LaunchError); }

    StoreError RequestError = StoreError::NoError;
    StoreError LaunchError = StoreError::NoError;
};

}  // namespace Online
