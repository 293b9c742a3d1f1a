// The account side's reading pages: the contact channels with the offices, and the help centre's
// questions (seed/help.json).
#include "sandbox/router.h"

namespace sandbox {

void addHelpRoutes(Router& r) {
    r.add("GET", "contact_us", Access::Caller, [](Call& c) {
        QJsonObject contact = c.state.seed().help["contact_us"].toObject();
        // Each office's name in the caller's language, as the server sends it.
        QJsonArray offices;
        for (const QJsonValue& office : contact["locations"].toArray()) {
            QJsonObject named = office.toObject();
            named["name"] = named["name"][c.arabic() ? QLatin1String("ar") : QLatin1String("en")];
            offices.append(named);
        }
        contact["locations"] = offices;
        return ok(contact);
    });
    r.add("GET", "faqs", Access::Caller, [](Call& c) { return ok(c.state.seed().help["faqs"].toArray()); });
}

} // namespace sandbox
