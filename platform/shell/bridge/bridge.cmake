# The command bridge inside vemra_shell: its sources come with the shell's GLOB; this adds
# the page API script and the permission check.
vemra_embed_file(vemra_shell page_api_js ${CMAKE_CURRENT_LIST_DIR}/page-api.js)
target_link_libraries(vemra_shell PUBLIC vemra_acl)
