# The maker's contact address and website host. Both become URLs ("mailto:"
# and "http://" in front) and C++ string literals, so anything beyond the
# plain characters of an address or a host name is refused here rather than
# turning into a different link.
set(QUORIN_CONTACT_EMAIL "quorin@example.com" CACHE STRING
  "Contact e-mail address shown and linked in the About window")
set(QUORIN_WEBSITE_HOST "www.example.com" CACHE STRING
  "Host name of the website shown and linked (http://) in the About window")

set(_quorin_host_label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
set(_quorin_host_name "${_quorin_host_label}(\\.${_quorin_host_label})*")
if(NOT QUORIN_WEBSITE_HOST MATCHES "^${_quorin_host_name}$")
  message(FATAL_ERROR "QUORIN_WEBSITE_HOST \"${QUORIN_WEBSITE_HOST}\" is not a host name "
    "(letters, digits and '-' in dot-separated labels, e.g. www.example.com)")
endif()
if(NOT QUORIN_CONTACT_EMAIL MATCHES "^[A-Za-z0-9._+-]+@${_quorin_host_name}$")
  message(FATAL_ERROR "QUORIN_CONTACT_EMAIL \"${QUORIN_CONTACT_EMAIL}\" is not a plain e-mail "
    "address (letters, digits, '.', '_', '+' or '-' before the '@', a host name after it)")
endif()
