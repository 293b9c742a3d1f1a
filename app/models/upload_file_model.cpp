/*
 * Writes a queued file as one JSON object in the order of the add calls. Empty optionals become
 * null, while size is a plain number and goes out as 0 when never set.
 */
#include "models/upload_file_model.h"

#include "models/write_rules.h"

namespace models {

JsonValue UploadFileModel::toJson() const {
    return ObjectWriter()
        .add("funType", funType)
        .add("class_id", classId)
        .add("size", size)
        .add("name_en", nameEn)
        .add("name_ar", nameAr)
        .add("path", path)
        .add("fileNameToSend", fileNameToSend)
        .add("can_share", canShare)
        .add("type", type)
        .add("id", id)
        .done();
}

} // namespace models
