# Makes the installation media folder from scratch; run by the "media" target:
#   cmake -DMEDIA=<folder> -DSETUP=<setup> -DRADUR=<radur> -DRADUR_CLI=<radur-cli> -DSOURCE=<repository>
#         -P make_media.cmake
#
# <media>/setup, setup.ini
# <media>/radur/    radur, radur-cli, radur.ini, data/radur.fdb, reports/*.fr3, update/*.sql,
#                   empty archive/ backup/ buffer/ temp/
# <media>/fb/       libfbclient.so.2, plugins/libEngine12.so, intl/ (libfbintl.so, fbintl.conf),
#                   firebird.msg, firebird.conf, plugins.conf - as far as the system has them

set(here ${CMAKE_CURRENT_LIST_DIR})
file(REMOVE_RECURSE ${MEDIA})
file(MAKE_DIRECTORY ${MEDIA})

file(COPY ${SETUP} DESTINATION ${MEDIA} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(COPY ${here}/setup.ini DESTINATION ${MEDIA})

set(tree ${MEDIA}/radur)
foreach(folder archive backup buffer data reports temp update)
    file(MAKE_DIRECTORY ${tree}/${folder})
endforeach()
file(COPY ${RADUR} ${RADUR_CLI} DESTINATION ${tree} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(COPY ${here}/radur.ini DESTINATION ${tree})
file(GLOB templates ${SOURCE}/reports/*.fr3)
file(COPY ${templates} DESTINATION ${tree}/reports)
file(GLOB scripts ${SOURCE}/database/update/*.sql)
file(COPY ${scripts} DESTINATION ${tree}/update)

execute_process(COMMAND ${RADUR_CLI} create-db ${tree}/data/radur.fdb RESULT_VARIABLE created
                OUTPUT_VARIABLE created_out ERROR_VARIABLE created_out)
if(NOT created EQUAL 0)
    message(FATAL_ERROR "The media's database could not be made: ${created_out}")
endif()

# The database engine from the system's Firebird packages (libfbclient2, firebird3.0-server-core,
# firebird3.0-common). What is missing is left out; the installed program then uses the
# system's library.
set(fb ${MEDIA}/fb)
file(MAKE_DIRECTORY ${fb})
set(fbroot /usr/lib/x86_64-linux-gnu/firebird/3.0)
execute_process(COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH
                OUTPUT_VARIABLE multiarch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(multiarch)
    set(fbroot /usr/lib/${multiarch}/firebird/3.0)
endif()
function(media_copy source destination)
    if(EXISTS ${source})
        get_filename_component(real ${source} REALPATH)
        get_filename_component(name ${source} NAME)
        file(MAKE_DIRECTORY ${destination})
        file(COPY_FILE ${real} ${destination}/${name})
    endif()
endfunction()
media_copy(${fbroot}/lib/libfbclient.so.2 ${fb})
media_copy(${fbroot}/plugins/libEngine12.so ${fb}/plugins)
media_copy(${fbroot}/intl/libfbintl.so ${fb}/intl)
media_copy(${fbroot}/intl/fbintl.conf ${fb}/intl)
media_copy(${fbroot}/firebird.msg ${fb})
media_copy(${fbroot}/firebird.conf ${fb})
# The engine's plugins are looked for in fb/plugins, not in the system's folder.
file(COPY ${here}/plugins.conf DESTINATION ${fb})
