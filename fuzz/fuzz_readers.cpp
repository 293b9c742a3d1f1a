// libFuzzer target over the readers of the top-level replies: every reader reads the decoded input.
// A failed read is fine; a crash, a hang or a leak is not.
#include "fuzz/top_level_readers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<models::JsonValue> value = models::JsonValue::parse(text);
    if (!value)
        return 0;
    // A whole reply envelope (as the fixtures of the later records are stored) is also read by its "data".
    const models::JsonValue* replyData = value->isObject() ? value->member(u"data") : nullptr;
    for (const auto& entry : vask_readers::topLevelReaders()) {
        for (const models::JsonValue* v : {&*value, replyData}) {
            if (!v)
                continue;
            try {
                entry.read(*v);
            } catch (const models::ReadError&) {
            }
        }
    }
    return 0;
}
