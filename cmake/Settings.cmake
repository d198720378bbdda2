# Build settings: compiled into one generated header (quorbel/BuildSettings.hpp).
# The ad-unit identifiers are the desktop test network's own; a store build sets real ones.
set(QUORBEL_BANNER_AD_UNIT "3f1c2b9a7d6e4f508a1b2c3d4e5f6a7b" CACHE STRING "Banner ad-unit identifier")
set(QUORBEL_INTERSTITIAL_AD_UNIT "8b2d4f6a1c3e5b7d9f0a2c4e6b8d0f1a" CACHE STRING "Interstitial ad-unit identifier")
set(QUORBEL_REWARDED_AD_UNIT "c5e7a9b1d3f5e7c9a1b3d5f7e9c1a3b5" CACHE STRING "Rewarded-video ad-unit identifier")
set(QUORBEL_DATABASE_URL "" CACHE STRING "Remote JSON database base URL, ending in a slash (empty: the shipped assets/remote/ directory)")
set(QUORBEL_PACKAGE_ID "com.brovanta.quorbel" CACHE STRING "Package identifier")
set(QUORBEL_STORE_LINK "market://details?id=com.brovanta.quorbel" CACHE STRING "Store-app link")
set(QUORBEL_DEVELOPER_LINK "https://play.google.com/store/apps/developer?id=Brovanta" CACHE STRING "Developer page")
set(QUORBEL_PRIVACY_LINK "https://brovanta.com/games/quorbel" CACHE STRING "Privacy policy")
set(QUORBEL_PLAY_LINK "https://brovanta.com/games/quorbel/play/" CACHE STRING "The browser build's page: challenge links open it")
set(QUORBEL_VERSION_CODE "1" CACHE STRING "Installed version code")

configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.hpp.in
               ${CMAKE_BINARY_DIR}/generated/quorbel/BuildSettings.hpp @ONLY)
