# Installs the build into a fresh prefix, checks the tree a desktop expects, and runs the
# installed game from there: its version names the installed assets, and it plays a few
# headless frames of a level.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -P install_test.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install into ${PREFIX} failed (${rc}): ${errors}")
endif()

foreach(file
        bin/marble-journey
        share/marble-journey/Datas/LevelData.txt
        share/marble-journey/levels/map_1.json
        share/marble-journey/art/realm/observatory/background.svg
        share/marble-journey/audio/music/bg_chapter7.wav
        share/marble-journey/audio/sfx/ui_click.wav
        share/applications/marble-journey.desktop
        share/icons/hicolor/scalable/apps/marble-journey.svg
        share/icons/hicolor/16x16/apps/marble-journey.png
        share/icons/hicolor/256x256/apps/marble-journey.png)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "the install has no ${file} under ${PREFIX}")
    endif()
endforeach()

# Only what was installed: no asset or audio folder from the environment.
set(ENV{MJ_ASSETS} "")
set(ENV{MJ_GENERATED_AUDIO} "")
set(game "${PREFIX}/bin/marble-journey")
execute_process(COMMAND "${game}" --version RESULT_VARIABLE rc OUTPUT_VARIABLE version ERROR_VARIABLE errors)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^Marble Journey [0-9]+\\.[0-9]+\\.[0-9]+\n")
    message(FATAL_ERROR "${game} --version gave ${rc}: ${version}${errors}")
endif()
string(FIND "${version}" "assets: ${PREFIX}/share/marble-journey\n" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the installed game does not read its installed assets: ${version}")
endif()

execute_process(COMMAND "${game}" --headless --scene "Level 41" --frames 30 --data-dir "${PREFIX}/player"
                RESULT_VARIABLE rc OUTPUT_VARIABLE report ERROR_VARIABLE log)
if(NOT rc EQUAL 0 OR NOT report MATCHES "\"outcome\": *\"playing\"")
    message(FATAL_ERROR "the installed game did not play (${rc}): ${report}\n${log}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
