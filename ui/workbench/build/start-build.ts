// The build feature's start-up: the open project behind the build controls, and the
// background check, and the watch for an emulator that ends by itself.
import {
  adapterLabel,
  getProjectState,
  removeTarget,
  repairEntryPoint,
  resolveProjectEntryPoint,
  setActiveTarget,
  setRunTarget,
  sortedTargets,
  subscribeProject,
  targetLabel,
  targetStatus,
} from '../project/project';
import { effectiveTargets } from '../project/manifest-model';
import { isPreviewFamily } from '../project/targets';
import { getPreferences } from '../settings/preferences';
import { installBuildProject } from './build-project';
import { startEmulatorWatch } from './emulator-control';
import { startLiveCheck } from './live-check';

export function startBuild(): () => void {
  installBuildProject({
    projectPath: () => getProjectState().projectPath,
    main: () => getProjectState().manifest.main,
    nesMirroring: () => (getProjectState().manifest as { nesMirroring?: unknown }).nesMirroring,
    activeTarget: () => getProjectState().activeTarget,
    projectTargets: () => effectiveTargets(getProjectState().manifest),
    files: () => getProjectState().files,
    targetLabel,
    catalogue: () => sortedTargets().map((target) => ({ id: target.id, label: target.label })),
    targetStatus: (id) => targetStatus(id, getPreferences().verifiedTargets),
    adapterLabel,
    isPreviewFamily,
    resolveEntryPoint: resolveProjectEntryPoint,
    repairEntryPoint: async () => {
      await repairEntryPoint();
    },
    setActiveTarget,
    removeTarget,
    setRunTarget,
    subscribe: subscribeProject,
  });
  const stopWatch = startEmulatorWatch();
  const stopCheck = startLiveCheck();
  return () => {
    stopWatch();
    stopCheck();
  };
}
