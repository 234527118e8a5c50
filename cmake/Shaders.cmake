# vtrl_shaders(OUTPUT_SOURCE NAMESPACE SPIRV_LIST_VAR GLSL...) compiles each GLSL 450 source
# (picture.vert, picture.frag) at build time into SPIR-V 1.0 with glslangValidator, turns the
# SPIR-V into Metal Shading Language text with spirv-cross, and writes both forms as C++ byte
# arrays into OUTPUT_SOURCE: `<name>_<stage>_spirv` and `<name>_<stage>_msl`, each with its
# `_size`. The SPIR-V files' paths are put in SPIRV_LIST_VAR, for the validator's tests.
find_program(VTRL_GLSLANG glslangValidator REQUIRED)
find_program(VTRL_SPIRV_CROSS spirv-cross REQUIRED)

function(vtrl_shaders output namespace spirv_list)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/shaders)
  file(MAKE_DIRECTORY ${out_dir})
  set(names "")
  set(files "")
  set(spirv_files "")
  foreach(source ${ARGN})
    get_filename_component(name ${source} NAME_WE)
    get_filename_component(stage ${source} LAST_EXT)
    string(SUBSTRING ${stage} 1 -1 stage)
    set(spv ${out_dir}/${name}.${stage}.spv)
    set(msl ${out_dir}/${name}.${stage}.msl)
    add_custom_command(
      OUTPUT ${spv}
      COMMAND ${VTRL_GLSLANG} --quiet -V --target-env vulkan1.0 -o ${spv} ${source}
      DEPENDS ${source}
      COMMENT "Compiling ${name}.${stage} to SPIR-V")
    add_custom_command(
      OUTPUT ${msl}
      COMMAND ${VTRL_SPIRV_CROSS} ${spv} --msl --output ${msl}
      DEPENDS ${spv}
      COMMENT "Writing ${name}.${stage} as Metal Shading Language")
    list(APPEND names ${name}_${stage}_spirv ${name}_${stage}_msl)
    list(APPEND files ${spv} ${msl})
    list(APPEND spirv_files ${spv})
  endforeach()
  string(REPLACE ";" "\\;" names_arg "${names}")
  string(REPLACE ";" "\\;" files_arg "${files}")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DNAMESPACE=${namespace} "-DNAMES=${names_arg}"
            "-DFILES=${files_arg}" -P ${CMAKE_SOURCE_DIR}/cmake/ByteArrays.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/ByteArrays.cmake
    COMMENT "Writing the shaders as C++ arrays")
  set(${spirv_list} ${spirv_files} PARENT_SCOPE)
endfunction()
