// The workbench window: menu bar, source toolbar, sidebar and work area, status bar.
import { useEffect, useRef, useState, useSyncExternalStore } from 'react';
import { shellMode } from '../bridge/bridge';
import { Splitter } from '../common/Splitter';
import { DocumentArea } from './documents/DocumentArea';
import { activeDocument, getDocumentState, subscribeDocuments, useDocumentState } from './documents/document-store';
import { BottomPanel } from './shell/BottomPanel';
import { DropOverlay } from './shell/DropOverlay';
import { MenuBar } from './shell/MenuBar';
import { Sidebar } from './shell/Sidebar';
import { StatusBar } from './shell/StatusBar';
import { startAppearance } from './shell/appearance';
import { dropBrowserFiles, startDesktopDragAndDrop } from './shell/drag-drop';
import { isSourceFile } from './shell/file-classes';
import { startGlobalKeys } from './shell/global-keys';
import { BOTTOM_PANEL, SIDEBAR } from './shell/layout-model';
import { fitBottomPanel, setBottomHeight, updateLayout, useLayout } from './shell/layout-state';
import { log } from './shell/output-log';
import { startWorkbench } from './shell/startup';
import { SettingsDialog } from './settings/SettingsDialog';
import { NewProjectDialog, startProjects, targetLabel as labelOfTarget, useProject } from './project/project';
import { WorkshopHost } from '../assets/host/WorkshopHost';
import { useAssetHost } from '../assets/host/asset-host';
import { startAssetHost } from '../assets/host/start-asset-host';
import { SourceToolbar } from './shell/SourceToolbar';
import { NavigationChooser } from './language/NavigationChooser';
import { CommandPalette } from './palette/Palette';
import { AboutDialog } from './help/AboutDialog';
import { AskDialog } from '../common/AskDialog';
import { UnsavedChangesDialog } from './documents/UnsavedChangesDialog';
import { FirstRunWizard } from './help/FirstRunWizard';
import { HelpView } from './help/HelpView';
import { EmptyEditorView } from './help/StartCard';
import { startHelp } from './help/start-help';
import { startBuild } from './build/start-build';
import { startDimProblems } from './language/dim-problems';
import { startExplorer } from './explorer/start-explorer';

function EditorWorkspace() {
  const { projectPath } = useProject();
  const { editorDropMarked, editorDropHint, bottomExpanded, bottomHeight } = useLayout();
  const [previewDrag, setPreviewDrag] = useState(false);
  const preview = shellMode === 'preview';
  const workspaceRef = useRef<HTMLDivElement>(null);

  // The bottom panel keeps its share of this height when the window changes size.
  useEffect(() => {
    const element = workspaceRef.current;
    if (!element) return;
    const observer = new ResizeObserver(() => fitBottomPanel(element.offsetHeight));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  const marked = editorDropMarked || previewDrag;

  return (
    <div
      ref={workspaceRef}
      className="editor-workspace"
      style={{ gridTemplateRows: `minmax(0, 1fr) auto ${bottomExpanded ? bottomHeight : BOTTOM_PANEL.collapsed}px` }}
    >
      <div
        className={`editor-region${marked ? ' is-drop-target' : ''}`}
        data-drop-zone="editor"
        onDragOver={(event) => {
          if (!preview) return;
          event.preventDefault();
          setPreviewDrag(true);
        }}
        onDragLeave={() => setPreviewDrag(false)}
        onDrop={(event) => {
          if (!preview) return;
          event.preventDefault();
          setPreviewDrag(false);
          void dropBrowserFiles([...event.dataTransfer.files]).catch((error) => log('error', String(error)));
        }}
      >
        <DocumentArea emptyView={<EmptyEditorView projectSaved={projectPath !== null} />} helpView={<HelpView />} />
        <WorkshopHost />
        {(editorDropHint || previewDrag) && (
          <div className="editor-drop-hint">
            <strong>Drop text files to open</strong>
            <span>Text files such as .cbs, .cbi, or .asm</span>
          </div>
        )}
      </div>
      <Splitter axis="bottom" label="Resize bottom panel" size={bottomHeight} limits={BOTTOM_PANEL} onResize={setBottomHeight} />
      <BottomPanel />
    </div>
  );
}

// Whether a source document is shown: the window follows this, not each keystroke.
function sourceDocumentShown(): boolean {
  const documents = getDocumentState();
  const active = activeDocument(documents);
  return !documents.helpActive && active !== null && isSourceFile(active.name);
}

// The unsaved-changes question, held apart so the window does not follow each keystroke.
function UnsavedQuestion() {
  const { unsavedDialog } = useDocumentState();
  return unsavedDialog ? <UnsavedChangesDialog dialog={unsavedDialog} /> : null;
}

export function App() {
  const { sidebarWidth } = useLayout();
  // The code tools belong to the code: a workshop in front of it hides them, so their undo
  // never reaches a source the user cannot see.
  const { open: workshop } = useAssetHost();
  const sourceMode = useSyncExternalStore(subscribeDocuments, sourceDocumentShown) && workshop === null;
  const project = useProject();
  const targetLabel = labelOfTarget(project.activeTarget);

  useEffect(() => {
    const stops = [startAppearance(), startGlobalKeys(), startWorkbench(), startProjects(), startAssetHost(), startHelp(), startBuild(), startDimProblems(), startExplorer()];
    if (shellMode === 'desktop') stops.push(startDesktopDragAndDrop());
    return () => stops.forEach((stop) => stop());
  }, []);

  return (
    <div className={`workbench${sourceMode ? ' is-source-mode' : ''}`} data-testid="workbench">
      <MenuBar />
      {sourceMode && <SourceToolbar />}
      <div className="workspace" style={{ gridTemplateColumns: `${sidebarWidth}px auto minmax(39px, 1fr)` }}>
        <Sidebar />
        <Splitter
          axis="sidebar"
          label="Resize project panel"
          size={sidebarWidth}
          limits={SIDEBAR}
          onResize={(width) => updateLayout({ sidebarWidth: width })}
        />
        <EditorWorkspace />
      </div>
      <StatusBar targetLabel={targetLabel} />
      <SettingsDialog />
      <NewProjectDialog />
      <NavigationChooser />
      <CommandPalette />
      <FirstRunWizard />
      <AboutDialog />
      <UnsavedQuestion />
      <AskDialog />
      <DropOverlay />
    </div>
  );
}
