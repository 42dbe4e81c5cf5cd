// Fills the settings record from the values generated at build time.
#include "config/settings.h"

#include "build_settings.h"

namespace quorvale {

// Copies each value generated at build time into its matching field of a fresh record and returns
// it by value, so every call builds a new record and a caller can change its own without touching
// any other.
Settings builtInSettings() {
    Settings s;
    s.studioContact = QUORVALE_STUDIO_CONTACT;
    s.backupContact = QUORVALE_BACKUP_CONTACT;
    s.foreignSiteHost = QUORVALE_FOREIGN_SITE_HOST;
    s.domesticSiteHost = QUORVALE_DOMESTIC_SITE_HOST;
    s.chatPageAddress = QUORVALE_CHAT_PAGE_ADDRESS;
    s.partnerContact1 = QUORVALE_PARTNER_CONTACT_1;
    s.partnerContact2 = QUORVALE_PARTNER_CONTACT_2;
    s.developerPassword = QUORVALE_DEVELOPER_PASSWORD;
    s.adminName1 = QUORVALE_ADMIN_NAME_1;
    s.adminName2 = QUORVALE_ADMIN_NAME_2;
    s.adminPassword = QUORVALE_ADMIN_PASSWORD;
    s.rootAdminPassword = QUORVALE_ROOT_ADMIN_PASSWORD;
    return s;
}

}  // namespace quorvale
