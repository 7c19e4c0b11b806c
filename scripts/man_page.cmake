# Fills in the man page: the release's date and version, and the share folder and the
# folder of the window module of the prefix it is for.
#
#   cmake -DSOURCE=doc/vgasprite.1 -DTARGET=OUT -DPREFIX=/usr -DPROJECT_VERSION=1.0.0
#         -DVGASPRITE_RELEASE_DATE=YYYY-MM-DD [-DCOMPRESS=ON] -P scripts/man_page.cmake
#
# With COMPRESS, TARGET.gz is written beside TARGET, compressed as Debian keeps man pages.
set(VGASPRITE_SHARE_DIR "${PREFIX}/share/vgasprite")
set(VGASPRITE_MODULE_DIR "${PREFIX}/lib/vgasprite")
configure_file("${SOURCE}" "${TARGET}" @ONLY)
if(COMPRESS)
  execute_process(COMMAND gzip -9 -n -c "${TARGET}" OUTPUT_FILE "${TARGET}.gz"
    RESULT_VARIABLE gzip_status)
  if(NOT gzip_status EQUAL 0)
    message(FATAL_ERROR "gzip of ${TARGET} failed: ${gzip_status}")
  endif()
endif()
