# Precompiled headers for every library, program and test of the build (-DQK_PRECOMPILED_HEADERS=ON).
#
# Every target that links qkcore (directly or through other libraries) reuses the one
# precompiled set that qkcore builds: Qt Core/Gui/Widgets/Sql and standard headers, nothing
# else, so GCC accepts it under each target's own definitions (QtTest's headers stay out: they
# read QT_TESTCASE_SOURCEDIR, which Qt defines per folder). Targets that do not link qkcore
# (the host tools on plain C++ or Qt Core) get none. qk_precompile_headers_everywhere(), called
# once at the end of the top-level CMakeLists.txt, applies this to every target of the build,
# so a new library, program or test executable gets it without a line of its own; a target
# opts out with the target property QK_NO_PCH.
#
# Off by default: with GCC 12 each translation unit that loads the set still instantiates all
# the templates its headers left pending and maps the whole 150-230 MB file, which measured no
# faster than parsing the headers once a batch of the unity build (see CMakeLists.txt).
#
# The set holds only Qt and standard headers, never a header of the program's libraries: any
# library may see them, so it cannot let a lower layer reach a higher one (src/LAYERS), and an
# edit to a project header rebuilds only the files that include it. Every source still
# includes what it uses, so the build works with and without the set.
option(QK_PRECOMPILED_HEADERS "Compile against precompiled Qt and standard headers" OFF)

set(QK_PCH_HEADERS
  # Standard library
  <algorithm> <array> <cmath> <cstdint> <cstdio> <cstring> <functional> <map> <memory>
  <optional> <string> <utility> <vector>
  # Qt Core
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QElapsedTimer> <QFile>
  <QFileInfo> <QHash> <QList> <QLocale> <QLoggingCategory> <QObject> <QPointer>
  <QRandomGenerator> <QRegularExpression> <QSet> <QSignalBlocker> <QString> <QStringList>
  <QTemporaryDir> <QTime> <QTimer> <QVariant> <QVector>
  # Qt Gui
  <QAction> <QCloseEvent> <QColor> <QFont> <QKeyEvent> <QMouseEvent> <QPainter> <QPixmap>
  <QShowEvent> <QStandardItemModel>
  # Qt Widgets
  <QAbstractTableModel> <QApplication> <QButtonGroup> <QCheckBox> <QComboBox> <QDateEdit>
  <QDateTimeEdit> <QDialog> <QDoubleSpinBox> <QFormLayout> <QFrame> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QHeaderView> <QItemSelectionModel> <QLabel> <QLineEdit> <QListWidget> <QMenu>
  <QPlainTextEdit> <QPushButton> <QRadioButton> <QSpinBox> <QSplitter> <QStyledItemDelegate>
  <QTableView> <QTableWidget> <QTabWidget> <QToolBar> <QToolButton> <QTreeWidget>
  <QVBoxLayout> <QWidget>
  # Qt Sql
  <QSqlDatabase> <QSqlError> <QSqlField> <QSqlQuery> <QSqlQueryModel> <QSqlRecord>
)

# The library whose precompiled set the others reuse; it must be the lowest one that has the
# Qt Gui, Widgets and Sql include paths every user of the set needs.
set(QK_PCH_HOST qkcore)

# Appends to `out` the targets that `target` links, directly or through its libraries.
function(_qk_linked_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    get_target_property(type ${current} TYPE)
    set(libs "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND current STREQUAL target)
      get_target_property(libs ${current} LINK_LIBRARIES)
    endif()
    get_target_property(ilibs ${current} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS libs ilibs)
      # Unwrap $<LINK_ONLY:x> and skip other generator expressions and plain flags.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib MATCHES "^\\$<" OR NOT TARGET "${lib}")
        continue()
      endif()
      get_target_property(aliased ${lib} ALIASED_TARGET)
      if(aliased)
        set(lib ${aliased})
      endif()
      if(NOT lib IN_LIST seen)
        list(APPEND seen ${lib})
        list(APPEND queue ${lib})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Gives `target` the precompiled set that fits it (see the top of this file).
function(qk_precompile_headers target)
  get_target_property(opt_out ${target} QK_NO_PCH)
  if(opt_out)
    return()
  endif()
  if(target STREQUAL QK_PCH_HOST)
    target_precompile_headers(${target} PRIVATE ${QK_PCH_HEADERS})
    return()
  endif()
  _qk_linked_closure(${target} linked)
  if(NOT QK_PCH_HOST IN_LIST linked)
    return()
  endif()
  set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${QK_PCH_HOST})
endfunction()

# The targets defined in `dir` and the folders below it, in the order they were added.
function(_qk_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _qk_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Applies qk_precompile_headers to every library and executable of the build.
function(qk_precompile_headers_everywhere)
  if(NOT QK_PRECOMPILED_HEADERS)
    return()
  endif()
  _qk_targets_below(${CMAKE_SOURCE_DIR} targets)
  # The host first, so that the targets reusing its set find it.
  list(REMOVE_ITEM targets ${QK_PCH_HOST})
  foreach(target IN ITEMS ${QK_PCH_HOST} LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      qk_precompile_headers(${target})
    endif()
  endforeach()
endfunction()
