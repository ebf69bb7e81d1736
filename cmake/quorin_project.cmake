# What the program is called, its version and one-line description, and the
# id a desktop knows it by. The desktop's project (the top CMakeLists.txt)
# and the page's (web/CMakeLists.txt, a project of its own) both declare
# themselves from here, so the rest of either build reads PROJECT_NAME,
# PROJECT_VERSION and PROJECT_DESCRIPTION:
#
#   include(cmake/quorin_project.cmake)
#   project(${QUORIN_PROJECT_NAME} VERSION ${QUORIN_PROJECT_VERSION}
#           DESCRIPTION "${QUORIN_PROJECT_DESCRIPTION}" LANGUAGES CXX)
set(QUORIN_PROJECT_NAME Quorin)
set(QUORIN_PROJECT_VERSION 1.2)
set(QUORIN_PROJECT_DESCRIPTION "Estimates the weight in carats of a cut gem.")
# Reverse-DNS: it names the desktop entry, the metainfo and the icon, and the
# running program gives it so that a desktop ties its windows to the three.
set(QUORIN_APP_ID com.example.Quorin)
