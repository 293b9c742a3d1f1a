#pragma once

#include <QString>

// The product's download page that the friends-coupon invitation ends with; VASK_DOWNLOAD_PAGE in the
// environment (an http or https address) overrides the built-in one.
QString appDownloadPage();
QString builtInAppDownloadPage();
