#pragma once

// The web pages the programs open. The online guide ships with each program
// as a page in its data folder; the support and product pages are on the
// product's site.
namespace shell::web {

inline constexpr const char* GuideFileName = "guide.html";
inline constexpr const char* SupportPage = "https://www.vantorel.example/support";
inline constexpr const char* ProductPage = "https://www.vantorel.example/";

// Shown by the About dialog.
inline constexpr const char* HomePage = ProductPage;

} // namespace shell::web
