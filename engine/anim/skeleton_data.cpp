/*
 * Turns a skeleton's JSON into checked, read-only data, or throws AssetError naming the source and
 * the place in the document. load() finds and reads the file and hands its text to parse(), which
 * fills one SkeletonData section by section: bones, slots, skins, event names, then animations.
 * That order matters, because later sections refer to earlier ones by name, and the readers swap
 * bone and slot names for indices with findBone() and findSlot(). A Reader is passed through these
 * steps to fetch typed values and report failures. Nothing is returned until the whole document
 * has passed.
 */
#include "engine/anim/skeleton_data.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_error.h"
#include "engine/assets/asset_root.h"

namespace eng {

namespace {

using Json = nlohmann::ordered_json;

// Walks the document, keeping the place it reads for error messages.
class Reader {
public:
    // Keeps a reference, so the source text must outlive the Reader; parse() holds both for the
    // whole read.
    explicit Reader(const std::string& source) : source_(source) {}

    [[noreturn]] void fail(const std::string& where, const std::string& message) const {
        throw AssetError(source_ + ": " + where + ": " + message);
    }

    const Json& member(const Json& object, const char* key, const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end()) fail(where, std::string("\"") + key + "\" is missing");
        return *it;
    }

    // Only a missing key gives the fallback; a null or any other non-number fails.
    float number(const Json& object, const char* key, float fallback, const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_number()) fail(where + "." + key, "expected a number");
        return it->get<float>();
    }

    // A null reads as an empty text, even where the key is required; for a slot's attachment,
    // empty means nothing is shown.
    std::string text(const Json& object, const char* key, const std::string& where, bool required) const {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) fail(where, std::string("\"") + key + "\" is missing");
            return {};
        }
        if (it->is_null()) return {};
        if (!it->is_string()) fail(where + "." + key, "expected a text");
        return it->get<std::string>();
    }

    void expect(bool ok, const std::string& where, const char* what) const {
        if (!ok) fail(where, std::string("expected ") + what);
    }

    // "rrggbb" or "rrggbbaa".
    Color color(const Json& object, const char* key, Color fallback, const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        // A value that is not a string becomes an empty one here, so the length check below
        // rejects it.
        std::string hex = it->is_string() ? it->get<std::string>() : std::string();
        bool ok = hex.size() == 6 || hex.size() == 8;
        uint32_t bytes = 0;
        for (char c : hex) {
            int digit = (c >= '0' && c <= '9') ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : -1;
            if (digit < 0) ok = false;
            bytes = (bytes << 4) | uint32_t(digit < 0 ? 0 : digit);
        }
        if (!ok) fail(where + "." + key, "expected a colour \"rrggbb\" or \"rrggbbaa\"");
        // Six digits get full alpha, so both forms unpack alike: "ff8000" becomes ff8000ff, which
        // is red 1, green 128/255, blue 0, alpha 1.
        if (hex.size() == 6) bytes = (bytes << 8) | 0xffu;
        return {((bytes >> 24) & 0xff) / 255.f, ((bytes >> 16) & 0xff) / 255.f, ((bytes >> 8) & 0xff) / 255.f,
                (bytes & 0xff) / 255.f};
    }

    KeyCurve curve(const Json& key, const std::string& where) const {
        std::string name = text(key, "curve", where, false);
        if (name.empty() || name == "linear") return KeyCurve::Linear;
        if (name == "stepped") return KeyCurve::Stepped;
        fail(where + ".curve", "\"" + name + "\" is not \"linear\" or \"stepped\"");
    }

    float time(const Json& key, const std::string& where, float previous) const {
        float t = number(key, "time", 0.f, where);
        if (t < 0.f) fail(where + ".time", "a time cannot be negative");
        // Equal times pass, so two keys may share a moment. A key without a time reads as 0 and
        // fails here after a later one.
        if (t < previous) fail(where + ".time", "keys must be in time order");
        return t;
    }

private:
    const std::string& source_;
};

std::string at(const std::string& where, size_t index) { return where + "[" + std::to_string(index) + "]"; }

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Line and column (from 1) of a byte offset, for syntax errors.
std::string lineAndColumn(std::string_view text, size_t offset) {
    // Columns count bytes, not characters. Offset 4 in the text ab, newline, cd passes the newline
    // and c, giving 2:2, the d.
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// Appends bones in file order. Names are looked up among those already added, so a parent must
// come first; that rules out cycles and lets Skeleton::updateWorldTransform() work in one pass.
void readBones(const Reader& r, const Json& doc, SkeletonData& data) {
    const Json& bones = r.member(doc, "bones", "skeleton");
    r.expect(bones.is_array() && !bones.empty(), "bones", "a list of at least one bone");
    for (size_t i = 0; i < bones.size(); ++i) {
        std::string where = at("bones", i);
        const Json& b = bones[i];
        r.expect(b.is_object(), where, "an object");
        BoneData bone;
        bone.name = r.text(b, "name", where, true);
        // Looked up before the bone is added, so it cannot match itself.
        if (data.findBone(bone.name) >= 0) r.fail(where + ".name", inQuotes(bone.name) + " appears twice");
        std::string parent = r.text(b, "parent", where, false);
        if (!parent.empty()) {
            bone.parent = data.findBone(parent);
            if (bone.parent < 0) r.fail(where + ".parent", inQuotes(parent) + " is not a bone listed before it");
        }
        bone.x = r.number(b, "x", 0.f, where);
        bone.y = r.number(b, "y", 0.f, where);
        bone.rotation = r.number(b, "rotation", 0.f, where);
        bone.scaleX = r.number(b, "scaleX", 1.f, where);
        bone.scaleY = r.number(b, "scaleY", 1.f, where);
        data.bones.push_back(std::move(bone));
    }
}

// Slots are optional, but each must name a bone, so readBones() runs first. Their order here is
// the index that skins, animations and Skeleton use.
void readSlots(const Reader& r, const Json& doc, SkeletonData& data) {
    auto it = doc.find("slots");
    if (it == doc.end()) return;
    r.expect(it->is_array(), "slots", "a list");
    for (size_t i = 0; i < it->size(); ++i) {
        std::string where = at("slots", i);
        const Json& s = (*it)[i];
        r.expect(s.is_object(), where, "an object");
        SlotData slot;
        slot.name = r.text(s, "name", where, true);
        if (data.findSlot(slot.name) >= 0) r.fail(where + ".name", inQuotes(slot.name) + " appears twice");
        std::string bone = r.text(s, "bone", where, true);
        slot.bone = data.findBone(bone);
        if (slot.bone < 0) r.fail(where + ".bone", inQuotes(bone) + " is not a bone");
        slot.color = r.color(s, "color", kWhite, where);
        slot.attachment = r.text(s, "attachment", where, false);
        data.slots.push_back(std::move(slot));
    }
}

// Flattens the nesting of skin, slot name and attachment name into one list of entries per skin,
// each with the slot's index, which is what Skin::find() compares.
void readSkins(const Reader& r, const Json& doc, SkeletonData& data) {
    auto it = doc.find("skins");
    if (it == doc.end()) return;
    r.expect(it->is_object(), "skins", "an object of skins by name");
    for (const auto& [skinName, slots] : it->items()) {
        std::string where = "skins." + skinName;
        r.expect(slots.is_object(), where, "an object of slots by name");
        Skin skin;
        skin.name = skinName;
        for (const auto& [slotName, attachments] : slots.items()) {
            std::string slotWhere = where + "." + slotName;
            int slot = data.findSlot(slotName);
            if (slot < 0) r.fail(slotWhere, inQuotes(slotName) + " is not a slot");
            r.expect(attachments.is_object(), slotWhere, "an object of attachments by name");
            for (const auto& [attachmentName, a] : attachments.items()) {
                std::string aWhere = slotWhere + "." + attachmentName;
                r.expect(a.is_object(), aWhere, "an object");
                Attachment attachment;
                attachment.name = attachmentName;
                attachment.image = r.text(a, "image", aWhere, true);
                attachment.x = r.number(a, "x", 0.f, aWhere);
                attachment.y = r.number(a, "y", 0.f, aWhere);
                attachment.rotation = r.number(a, "rotation", 0.f, aWhere);
                attachment.width = r.number(a, "width", 0.f, aWhere);
                attachment.height = r.number(a, "height", 0.f, aWhere);
                // Both sizes default to 0 above, so leaving one out fails here too.
                if (attachment.width <= 0.f || attachment.height <= 0.f) {
                    r.fail(aWhere, "width and height must be above zero");
                }
                skin.entries.push_back({slot, std::move(attachment)});
            }
        }
        data.skins.push_back(std::move(skin));
    }
    // The default skin is looked in whatever skin is set; keep it where it is found first.
    std::stable_partition(data.skins.begin(), data.skins.end(), [](const Skin& s) { return s.name == "default"; });
}

// Must run before the animations: readAnimation() accepts an event key only if its name is in this
// list.
void readEventNames(const Reader& r, const Json& doc, SkeletonData& data) {
    auto it = doc.find("events");
    if (it == doc.end()) return;
    r.expect(it->is_array(), "events", "a list of event names");
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& e = (*it)[i];
        r.expect(e.is_string(), at("events", i), "a name");
        data.events.push_back(e.get<std::string>());
    }
}

// Shared by the timelines and the events: the time and its order are checked here, and `fill`
// reads what is particular to the key type. An empty list gives no keys.
template <class Key, class Fill>
std::vector<Key> readKeys(const Reader& r, const Json& list, const std::string& where, Fill fill) {
    r.expect(list.is_array(), where, "a list of keys");
    std::vector<Key> keys;
    float previous = 0.f;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string kWhere = at(where, i);
        const Json& k = list[i];
        r.expect(k.is_object(), kWhere, "an object");
        Key key;
        key.time = r.time(k, kWhere, previous);
        previous = key.time;
        fill(key, k, kWhere);
        keys.push_back(std::move(key));
    }
    return keys;
}

// Collects one clip's bone timelines, slot timelines and events, each section optional, then
// settles its duration. The clip joins the data only at the end, once its parts have been checked.
void readAnimation(const Reader& r, const std::string& name, const Json& a, SkeletonData& data) {
    std::string where = "animations." + name;
    r.expect(a.is_object(), where, "an object");
    SkeletonClip clip;
    clip.name = name;
    float end = 0.f;
    // readKeys() guarantees time order, so the last key of a list is its latest; `end` becomes the
    // latest over all of the clip.
    auto last = [&end](const auto& keys) {
        if (!keys.empty()) end = std::max(end, keys.back().time);
    };

    if (auto bones = a.find("bones"); bones != a.end()) {
        r.expect(bones->is_object(), where + ".bones", "an object of bones by name");
        for (const auto& [boneName, timelines] : bones->items()) {
            std::string bWhere = where + ".bones." + boneName;
            BoneTimeline t;
            t.bone = data.findBone(boneName);
            if (t.bone < 0) r.fail(bWhere, inQuotes(boneName) + " is not a bone");
            r.expect(timelines.is_object(), bWhere, "an object of timelines");
            for (const auto& [kind, keys] : timelines.items()) {
                std::string kWhere = bWhere + "." + kind;
                if (kind == "rotate") {
                    t.rotate = readKeys<FloatKey>(r, keys, kWhere, [&r](FloatKey& k, const Json& j, const std::string& w) {
                        k.value = r.number(j, "value", 0.f, w);
                        k.curve = r.curve(j, w);
                    });
                } else if (kind == "translate" || kind == "scale") {
                    // Scale falls back to 1 and translate to 0 for a missing axis: a scale key
                    // with only x 2 reads as 2, 1.
                    float fallback = kind == "scale" ? 1.f : 0.f;
                    (kind == "scale" ? t.scale : t.translate) = readKeys<PairKey>(
                        r, keys, kWhere, [&r, fallback](PairKey& k, const Json& j, const std::string& w) {
                            k.x = r.number(j, "x", fallback, w);
                            k.y = r.number(j, "y", fallback, w);
                            k.curve = r.curve(j, w);
                        });
                } else {
                    // An unknown timeline fails, so a misspelt one is not silently left out.
                    r.fail(kWhere, "a bone timeline is \"rotate\", \"translate\" or \"scale\"");
                }
            }
            last(t.rotate);
            last(t.translate);
            last(t.scale);
            clip.bones.push_back(std::move(t));
        }
    }

    if (auto slots = a.find("slots"); slots != a.end()) {
        r.expect(slots->is_object(), where + ".slots", "an object of slots by name");
        for (const auto& [slotName, timelines] : slots->items()) {
            std::string sWhere = where + ".slots." + slotName;
            SlotTimeline t;
            t.slot = data.findSlot(slotName);
            if (t.slot < 0) r.fail(sWhere, inQuotes(slotName) + " is not a slot");
            r.expect(timelines.is_object(), sWhere, "an object of timelines");
            for (const auto& [kind, keys] : timelines.items()) {
                std::string kWhere = sWhere + "." + kind;
                if (kind == "color") {
                    t.color = readKeys<ColorKey>(r, keys, kWhere, [&r](ColorKey& k, const Json& j, const std::string& w) {
                        k.color = r.color(j, "color", kWhite, w);
                        k.curve = r.curve(j, w);
                    });
                } else if (kind == "attachment") {
                    // These keys read no curve. A missing or null name becomes empty, which
                    // Skeleton::setAttachment() takes as showing nothing.
                    t.attachment = readKeys<AttachmentKey>(
                        r, keys, kWhere,
                        [&r](AttachmentKey& k, const Json& j, const std::string& w) { k.name = r.text(j, "name", w, false); });
                } else {
                    r.fail(kWhere, "a slot timeline is \"color\" or \"attachment\"");
                }
            }
            last(t.color);
            last(t.attachment);
            clip.slots.push_back(std::move(t));
        }
    }

    if (auto events = a.find("events"); events != a.end()) {
        // Event times count towards the clip's length like other keys, so an event after the last
        // movement still falls within it.
        clip.events = readKeys<EventKey>(r, *events, where + ".events",
                                         [&r, &data](EventKey& k, const Json& j, const std::string& w) {
                                             k.name = r.text(j, "name", w, true);
                                             if (std::find(data.events.begin(), data.events.end(), k.name) ==
                                                 data.events.end()) {
                                                 r.fail(w + ".name", inQuotes(k.name) + " is not in the event list");
                                             }
                                         });
        last(clip.events);
    }

    // The latest key sets the length unless the file gives one. With last keys at 0.5 and 0.8 it
    // is 0.8; a given 1.0 is kept, and 0.6 fails the check below.
    clip.duration = r.number(a, "duration", end, where);
    if (clip.duration < end) r.fail(where + ".duration", "shorter than its last key");
    data.animations.push_back(std::move(clip));
}

} // namespace

// Compares slot and name, so the same attachment name can stand for different images in different
// slots. The pointer leads into `entries` and lasts only while that list is unchanged.
const Attachment* Skin::find(int slot, std::string_view attachmentName) const {
    for (const Entry& e : entries) {
        if (e.slot == slot && e.attachment.name == attachmentName) return &e.attachment;
    }
    return nullptr;
}

// Syntax errors and content errors both leave as AssetError: the first from the catch below, the
// second from the Reader.
std::shared_ptr<const SkeletonData> SkeletonData::parse(std::string_view json, const std::string& source) {
    Json doc;
    try {
        doc = Json::parse(json.begin(), json.end());
    } catch (const Json::parse_error& e) {
        // e.byte is one past the character it stopped at.
        size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        // Keep the library's reason, not its own preamble with the position again.
        std::string reason = e.what();
        if (size_t column = reason.find("column "); column != std::string::npos) {
            if (size_t colon = reason.find(": ", column); colon != std::string::npos) reason.erase(0, colon + 2);
        }
        throw AssetError(source + ":" + lineAndColumn(json, offset) + ": not valid JSON: " + reason);
    }
    Reader r(source);
    r.expect(doc.is_object(), "skeleton", "an object");
    auto data = std::make_shared<SkeletonData>();
    data->name = r.text(doc, "name", "skeleton", false);
    // Keep this order: slots look up bones, skins look up slots, and animations look up bones,
    // slots and event names.
    readBones(r, doc, *data);
    readSlots(r, doc, *data);
    readSkins(r, doc, *data);
    readEventNames(r, doc, *data);
    if (auto animations = doc.find("animations"); animations != doc.end()) {
        r.expect(animations->is_object(), "animations", "an object of animations by name");
        for (const auto& [name, a] : animations->items()) readAnimation(r, name, a, *data);
    }
    // Set-up attachments must exist in some skin, or nothing would ever show them.
    for (size_t i = 0; i < data->slots.size(); ++i) {
        const std::string& name = data->slots[i].attachment;
        if (name.empty()) continue;
        // Any skin will do, not just the default, so a slot may be set up with an attachment that
        // shows only under some skins.
        bool found = std::any_of(data->skins.begin(), data->skins.end(),
                                 [&](const Skin& s) { return s.find(int(i), name) != nullptr; });
        if (!found) r.fail(at("slots", i) + ".attachment", inQuotes(name) + " is in no skin");
    }
    return data;
}

// The path becomes the source name, so errors from parse() point at the file.
std::shared_ptr<const SkeletonData> SkeletonData::load(const AssetRoot& root, std::string_view name) {
    const std::filesystem::path path = root.file(name, ".json");
    std::error_code ec;
    // With `ec` the check does not throw; a path that cannot be examined counts as not found.
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw AssetError("skeleton '" + std::string(name) + "' not found: " + path.string());
    }
    // Binary mode keeps the bytes as stored, so the offset behind a syntax error's position
    // matches the file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) throw AssetError("cannot read skeleton " + path.string());
    return parse(text.str(), path.string());
}

std::shared_ptr<const SkeletonData> SkeletonData::load(std::string_view name) { return load(AssetRoot::global(), name); }

// Returns the index of the first match, or -1. Also used while the list is still being filled,
// where it sees only the bones read so far.
int SkeletonData::findBone(std::string_view boneName) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) return int(i);
    }
    return -1;
}

int SkeletonData::findSlot(std::string_view slotName) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == slotName) return int(i);
    }
    return -1;
}

// Null when there is no such skin; Skeleton keeps the pointer, which stays valid because it also
// holds the shared data.
const Skin* SkeletonData::findSkin(std::string_view skinName) const {
    for (const Skin& s : skins) {
        if (s.name == skinName) return &s;
    }
    return nullptr;
}

// Null when no clip has that name. The pointer leads into `animations`, so the caller must keep
// the data alive while using it.
const SkeletonClip* SkeletonData::findAnimation(std::string_view animationName) const {
    for (const SkeletonClip& a : animations) {
        if (a.name == animationName) return &a;
    }
    return nullptr;
}

} // namespace eng
