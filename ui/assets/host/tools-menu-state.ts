// The Tools menu's workshop entries for the open project and the "Amiga editors" setting.
import { useSyncExternalStore } from 'react';
import { usePreferences } from '../../workbench/settings/preferences';
import { toolsMenuView, type MenuProject, type ToolsMenuView } from '../frame/tools-menu';
import { projectPort, type HostProject } from './project-port';

// Before a project is open the workbench builds for the default machine.
const DEFAULT_TARGET = 'c64';

export function menuProjectOf(project: HostProject | null, amigaEditors: boolean): MenuProject {
  if (!project) return { buildTarget: DEFAULT_TARGET, targets: [DEFAULT_TARGET], amigaEditors };
  return { buildTarget: project.buildTarget, targets: project.targets, amigaEditors };
}

export function useToolsMenuView(): ToolsMenuView {
  const { tools } = usePreferences();
  const project = useSyncExternalStore(
    (listener) => projectPort().subscribe(listener),
    () => projectPort().current(),
    () => null,
  );
  return toolsMenuView(menuProjectOf(project, tools.amigaEditors));
}
