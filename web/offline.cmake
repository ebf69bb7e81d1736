# The page as an installable app that works offline and at home on a phone:
# the web app manifest, its icons and a sharper main-window picture drawn from
# the gem's largest icon, the phone layout's style sheet, and the service
# worker that keeps the whole folder. Included by web/CMakeLists.txt after the page's
# other files are set up (it needs the quorin_page target).

# ImageMagick draws the icons; the date chunks are left out so that the same
# source always gives the same bytes (and the same cache name).
find_program(QUORIN_CONVERT NAMES convert REQUIRED)
set(_gem ${QUORIN_ROOT}/ui/assets/gem_icon_256.png)
set(_png_options -strip -define png:exclude-chunks=date,time)
set(_icons)
foreach(_size 192 512)
  add_custom_command(OUTPUT ${QUORIN_PAGE_DIR}/icon-${_size}.png
    COMMAND ${QUORIN_CONVERT} ${_gem} -filter Lanczos -resize ${_size}x${_size}
            ${_png_options} ${QUORIN_PAGE_DIR}/icon-${_size}.png
    DEPENDS ${_gem} VERBATIM)
  # A maskable icon may be cut to any shape inside the middle 80 % circle:
  # the gem without its frame, small enough that its picture's corners stay
  # inside that circle, on its own picture's background to the edges.
  math(EXPR _inner "${_size} * 9 / 16")
  add_custom_command(OUTPUT ${QUORIN_PAGE_DIR}/icon-maskable-${_size}.png
    COMMAND ${QUORIN_CONVERT} ${_gem} -shave 11x11 -filter Lanczos -resize ${_inner}x${_inner}
            -background "${QUORIN_FACT_FormPictureBackground}" -gravity center -extent ${_size}x${_size}
            ${_png_options} ${QUORIN_PAGE_DIR}/icon-maskable-${_size}.png
    DEPENDS ${_gem} VERBATIM)
  list(APPEND _icons ${QUORIN_PAGE_DIR}/icon-${_size}.png ${QUORIN_PAGE_DIR}/icon-maskable-${_size}.png)
endforeach()

# The main window's picture for screens of three device pixels per CSS
# pixel (phones): the same gem, from the icon without its frame.
add_custom_command(OUTPUT ${QUORIN_PAGE_DIR}/form_gem_3x.jpg
  COMMAND ${QUORIN_CONVERT} ${_gem} -shave 11x11 -filter Lanczos -resize 108x108
          -strip -quality 90 ${QUORIN_PAGE_DIR}/form_gem_3x.jpg
  DEPENDS ${_gem} VERBATIM)
list(APPEND _icons ${QUORIN_PAGE_DIR}/form_gem_3x.jpg)

# The manifest's name and colours are the window's own, its description the
# project's.
quorin_configure_facts(manifest.webmanifest.in ${QUORIN_PAGE_DIR}/manifest.webmanifest)
quorin_configure_facts(phone.css.in ${QUORIN_PAGE_DIR}/phone.css)
add_custom_target(quorin_app_files ALL DEPENDS ${_icons})

# The worker last: its cache name hashes every other file. The script runs on
# every build and rewrites sw.js only when a file changed.
add_custom_target(quorin_service_worker ALL
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${QUORIN_PAGE_DIR}
          -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/sw.js.in -DPROJECT_VERSION=${PROJECT_VERSION}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/page_cache.cmake
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sw.js.in ${CMAKE_CURRENT_SOURCE_DIR}/page_cache.cmake
  COMMENT "Service worker for the page's files" VERBATIM)
add_dependencies(quorin_service_worker quorin_page quorin_model quorin_app_files)
