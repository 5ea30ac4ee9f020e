// The Tools menu's workshop entries for the open project and the "Amiga editors" setting.
import { useMemo, useSyncExternalStore } from 'react';
import { usePreferences } from '../../workbench/settings/preferences';
import { toolsMenuView, type ToolsMenuView } from '../frame/tools-menu';
import { projectPort } from './project-port';

// Before a project is open the workbench builds for the default machine.
const DEFAULT_TARGET = 'c64';

type Machines = { buildTarget: string; targets: readonly string[] };

const DEFAULT_MACHINES: Machines = { buildTarget: DEFAULT_TARGET, targets: [DEFAULT_TARGET] };

function currentMachines(): Machines {
  const port = projectPort();
  return port.machines?.() ?? port.current() ?? DEFAULT_MACHINES;
}

export function useToolsMenuView(): ToolsMenuView {
  const { tools } = usePreferences();
  const machines = useSyncExternalStore((listener) => projectPort().subscribe(listener), currentMachines, currentMachines);
  return useMemo(
    () => toolsMenuView({ buildTarget: machines.buildTarget, targets: machines.targets, amigaEditors: tools.amigaEditors }),
    [machines, tools.amigaEditors],
  );
}
