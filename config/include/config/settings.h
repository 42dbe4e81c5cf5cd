// The settings the programs are built with: contact addresses and access words.
#pragma once

#include <string>

namespace quorvale {

struct Settings {
    // Contact settings, shown on screens.
    std::string studioContact;     // studio e-mail address
    std::string backupContact;     // backup e-mail address
    std::string foreignSiteHost;   // host of the studio's foreign web site
    std::string domesticSiteHost;  // host of the studio's domestic web site
    std::string chatPageAddress;   // host shown on the chat robot page
    std::string partnerContact1;   // partner e-mail address 1
    std::string partnerContact2;   // partner e-mail address 2

    // Access settings, each compared whole and case-sensitive with one typed word.
    std::string developerPassword;
    std::string adminName1;
    std::string adminName2;
    std::string adminPassword;
    std::string rootAdminPassword;
};

// The values fixed when the programs were built (CMake cache variables).
Settings builtInSettings();

}  // namespace quorvale
