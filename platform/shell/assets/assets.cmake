# The embedded-file scheme inside vemra_shell: its sources come with the shell's GLOB; this
# adds the local-page rule it shares with the permission check.
target_link_libraries(vemra_shell PUBLIC vemra_acl)
