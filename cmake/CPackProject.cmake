# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE). The archive's every time stamp is
# the release's date, unless the packager's SOURCE_DATE_EPOCH says another: two packagings of
# one release are then the same bytes, whenever the files were built.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_QUORBEL_RELEASE_EPOCH}")
endif()
