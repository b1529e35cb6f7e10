# Precompiled headers for every library, program and test of the build.
#
# Most of a translation unit's compile time here is spent parsing the same Qt and standard
# headers again, so each target compiles against a precompiled set of them:
#   - every target that links qkcore (directly or through other libraries) reuses the one
#     precompiled set that qkcore builds (Qt Core/Gui/Widgets/Sql and standard headers);
#   - a target that also links Qt6::Test precompiles that set plus the QtTest headers, one set
#     per source folder: QtTest's headers read QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR,
#     which Qt defines per folder, and GCC refuses a precompiled header made with other values.
#   - targets that do not link qkcore (the host tools on plain C++ or Qt Core) get none.
# qk_precompile_headers_everywhere(), called once at the end of the top-level CMakeLists.txt,
# applies this to every target of the build, so a new library, program or test executable
# gets it without a line of its own. A target opts out with the target property QK_NO_PCH.
#
# The sets hold only Qt and standard headers, never a header of the program's libraries: any
# library may see them, so they cannot let a lower layer reach a higher one (src/LAYERS), and
# an edit to a project header rebuilds only the files that include it. Every source still
# includes what it uses, so a build with -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON works as well.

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
set(QK_PCH_TEST_HEADERS <QSignalSpy> <QTest>)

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
  if(NOT "Qt6::Test" IN_LIST linked)
    set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${QK_PCH_HOST})
    return()
  endif()
  # Test targets: the first of a folder builds the set, the others of that folder reuse it.
  get_target_property(dir ${target} SOURCE_DIR)
  string(MAKE_C_IDENTIFIER "${dir}" key)
  get_property(host GLOBAL PROPERTY QK_PCH_TEST_HOST_${key})
  if(host)
    set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${host})
  else()
    target_precompile_headers(${target} PRIVATE ${QK_PCH_HEADERS} ${QK_PCH_TEST_HEADERS})
    set_property(GLOBAL PROPERTY QK_PCH_TEST_HOST_${key} ${target})
  endif()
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
