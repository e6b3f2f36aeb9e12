/*
 * Checks calls and messages against two constant tables. resolveCall spells the arguments of a
 * call as a string of type letters and looks for it among the shapes listed for the method, so a
 * call is accepted only if class, method name, form and argument types all match. A mismatch
 * throws an error that says what was expected. receiverOf and messageList both read the message
 * table, so a new row shows up in routing and in error texts together.
 */
#include "sdk/sdk_contract.h"

#include <string>

namespace sdk {

namespace {

// Argument shapes as letters: S a Java String, Z a Boolean, I an Integer, F a Float.
struct MethodEntry {
    std::string_view name;
    SdkMethod method;
    bool returnsBool;
    std::string_view shapes[2]; // the second empty unless there are two ("" is no arguments)
    // Needed because an empty shape is a real one, meaning no arguments: the count tells it apart
    // from an unused second slot.
    int shapeCount;
};

// resolveCall stops at the first row with the method's name, so a method with two shapes needs
// both in one row rather than two rows.
constexpr MethodEntry kMethods[] = {
    // The Google build's ad calls pass no placement; the other build's pass one.
    {"HasVideo", SdkMethod::HasVideo, true, {"", "S"}, 2},
    {"ShowVideo", SdkMethod::ShowVideo, false, {"", "SZ"}, 2},
    {"ShowInterstitial", SdkMethod::ShowInterstitial, false, {"", "SZ"}, 2},
    {"AdjustTrackEvent", SdkMethod::AdjustTrackEvent, false, {"SS", ""}, 1},
    {"AdjustTrackPurchaseEvent", SdkMethod::AdjustTrackPurchaseEvent, false, {"FSS", ""}, 1},
    {"FirebaseTrackEvent", SdkMethod::FirebaseTrackEvent, false, {"S", ""}, 1},
    {"FirebaseTrackLevelEvent", SdkMethod::FirebaseTrackLevelEvent, false, {"SS", ""}, 1},
    {"FirebaseTrackResEvent", SdkMethod::FirebaseTrackResEvent, false, {"SS", ""}, 1},
    {"PurchaseItem", SdkMethod::PurchaseItem, false, {"S", ""}, 1},
    {"checkPay", SdkMethod::CheckPay, false, {"", ""}, 1},
    {"ContactUs", SdkMethod::ContactUs, false, {"", ""}, 1},
    {"ShowRate", SdkMethod::ShowRate, false, {"", ""}, 1},
    {"cloudSave", SdkMethod::CloudSave, false, {"S", ""}, 1},
    {"cloudLoad", SdkMethod::CloudLoad, false, {"", ""}, 1},
};

struct MessageEntry {
    std::string_view name;
    Receiver receiver;
};

constexpr MessageEntry kMessages[] = {
    {"onFinishWatchVideo", Receiver::Vorn},   {"onFinishWatchGift", Receiver::Vorn},
    {"onPurchaseItemComplete", Receiver::Vorn}, {"onFinishOffer", Receiver::Vorn},
    {"OnSnapshotSaved", Receiver::Cloud},     {"OnSnapshotLoaded", Receiver::Cloud},
    {"OnSnapshotLoadedErr", Receiver::Cloud}, {"OnGoogleSignInCompleted", Receiver::Cloud},
};

char letterOf(const eng::NativeArg& arg) {
    // The position in this array is the argument's type index, so the letters must stay in the
    // order of NativeArg's types, and a further type would need a letter here.
    static constexpr char kLetters[] = {'S', 'Z', 'I', 'F'};
    return kLetters[arg.index()];
}

// Used for error texts: "SZ" becomes "(String, Boolean)" and an empty string becomes "()".
std::string javaTypes(std::string_view letters) {
    std::string text = "(";
    for (size_t i = 0; i < letters.size(); ++i) {
        if (i > 0) text += ", ";
        switch (letters[i]) {
        case 'S': text += "String"; break;
        case 'Z': text += "Boolean"; break;
        case 'I': text += "Integer"; break;
        // Stands for 'F', the only other letter that letterOf produces and the tables use.
        default: text += "Float"; break;
        }
    }
    return text + ")";
}

} // namespace

// ShowVideo called with a string and a bool gives the letters "SZ", which equals the second shape
// of its row, so SdkMethod::ShowVideo is returned. Names are compared exactly, including case:
// "checkPay" is found, "CheckPay" is not.
SdkMethod resolveCall(std::string_view sdkClass, std::string_view className, std::string_view method,
                      const eng::NativeArgs& args, bool wantsBool) {
    const std::string call = std::string(className) + "." + std::string(method);
    if (className != sdkClass) throw eng::NativeCallError("the desktop SDK has no class for " + call);
    std::string letters;
    for (const eng::NativeArg& arg : args) letters += letterOf(arg);
    for (const MethodEntry& entry : kMethods) {
        if (entry.name != method) continue;
        // The form is tested before the shapes, so a query of a method without a result is
        // reported as such even if its arguments are wrong too.
        if (entry.returnsBool != wantsBool) {
            throw eng::NativeCallError(call + (entry.returnsBool ? " returns a bool: call it as a query"
                                                                 : " returns nothing: it cannot be asked for a bool"));
        }
        // Collects the shapes that did not match, for the error. HasVideo called with one integer
        // ends as "takes () or (String), not (Integer)".
        std::string expected;
        for (int i = 0; i < entry.shapeCount; ++i) {
            if (entry.shapes[i] == letters) return entry.method;
            if (i > 0) expected += " or ";
            expected += javaTypes(entry.shapes[i]);
        }
        throw eng::NativeCallError(call + " takes " + expected + ", not " + javaTypes(letters));
    }
    throw eng::NativeCallError("the desktop SDK has no method " + call);
}

// A new tracking method has to be added to these cases, since whatever is not listed counts as not
// analytics.
bool isAnalytics(SdkMethod method) {
    switch (method) {
    case SdkMethod::AdjustTrackEvent:
    case SdkMethod::AdjustTrackPurchaseEvent:
    case SdkMethod::FirebaseTrackEvent:
    case SdkMethod::FirebaseTrackLevelEvent:
    case SdkMethod::FirebaseTrackResEvent:
        return true;
    default:
        return false;
    }
}

std::optional<Receiver> receiverOf(std::string_view message) {
    for (const MessageEntry& entry : kMessages) {
        if (entry.name == message) return entry.receiver;
    }
    return std::nullopt;
}

// The text is built on the first call and kept in a static string, so the returned view stays
// valid after the function ends.
std::string_view messageList() {
    static const std::string list = [] {
        std::string text;
        for (const MessageEntry& entry : kMessages) {
            if (!text.empty()) text += ", ";
            text += entry.name;
        }
        return text;
    }();
    return list;
}

} // namespace sdk
