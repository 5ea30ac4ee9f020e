// The project feature's entry: what other features import, and its start-up.
//
// State: useProject / getProjectState / subscribeProject (manifest, projectPath,
// activeTarget, files, changedFiles), projectFolder, updateManifest.
// Operations: openProject, switchToProject, saveProject, renameProject, setActiveTarget,
// setRunTarget, resolveProjectEntryPoint, repairEntryPoint, afterDelete.
import { setWorkspaceHooks } from '../documents/workspace-hooks';
import { importIntoProject } from './project-import';
import { switchToProject } from './project-open';
import { startProjectWatcher } from './project-watcher';
import { openStartProject } from './start-project';

export {
  getProjectState,
  isProjectSaved,
  noteAssetRename,
  projectFolder,
  setProjectFiles,
  subscribeProject,
  updateManifest,
  useProject,
  type ProjectState,
} from './project-store';
export { openProject, openProjectWithDialog, openRecentProject, switchToProject } from './project-open';
export { importIntoProject, importWithDialog } from './project-import';
export { NewProjectDialog } from './NewProjectDialog';
export { openNewProjectDialog } from './new-project';
export {
  afterDelete,
  removeTarget,
  renameProject,
  repairEntryPoint,
  resolveProjectEntryPoint,
  saveProject,
  setActiveTarget,
  setRunTarget,
} from './project-actions';
export { toAbsolutePath, toRelativePath, projectSeparator } from './project-paths';
export { targetLabel, adapterLabel, targetFamily, targetStatus, sortedTargets } from './targets';

let started = false;

// Once, at the workbench's start: the documents hand ".glimby" files to us, and the
// project given on the command line, else the last project, opens (desktop shell only).
export function startProjects(): () => void {
  if (started) return () => {};
  started = true;
  setWorkspaceHooks({
    switchToProject: async (path, others) => void (await switchToProject(path, others)),
    importIntoProject,
  });
  const stopWatcher = startProjectWatcher();
  void openStartProject();
  return () => {
    stopWatcher();
    started = false;
  };
}
