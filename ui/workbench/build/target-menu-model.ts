// The Target and emulator menu's rows and the placement of its popovers. Pure.

export interface CatalogueTarget {
  id: string;
  label: string;
}

export type TargetStatus = 'supported' | 'new' | 'preview';

export interface TargetRow {
  id: string;
  label: string;
  status: TargetStatus;
  current: boolean;
  inProject: boolean;
  hasEmulators: boolean;
}

export const STATUS_TOOLTIPS: Record<Exclude<TargetStatus, 'supported'>, string> = {
  new: 'This target has built successfully here',
  preview: 'glimbyBASIC does not implement this target yet',
};

// The project's targets first (in catalogue order, the active one added in front when the
// catalogue lacks it), then every other machine.
export function targetMenuSections(
  catalogue: readonly CatalogueTarget[],
  projectTargets: readonly string[],
  active: string,
  status: (id: string) => TargetStatus,
  hasEmulators: (id: string) => boolean,
): { project: TargetRow[]; others: TargetRow[] } {
  const row = (entry: CatalogueTarget): TargetRow => ({
    id: entry.id,
    label: entry.label,
    status: status(entry.id),
    current: entry.id === active,
    inProject: projectTargets.includes(entry.id),
    hasEmulators: hasEmulators(entry.id),
  });
  const entries = catalogue.some((entry) => entry.id === active) ? [...catalogue] : [{ id: active, label: active }, ...catalogue];
  const inProject = (entry: CatalogueTarget) => entry.id === active || projectTargets.includes(entry.id);
  return { project: entries.filter(inProject).map(row), others: entries.filter((entry) => !inProject(entry)).map(row) };
}

export function clampPopoverLeft(left: number, windowWidth: number, width: number): number {
  return Math.max(8, Math.min(left, windowWidth - width - 8));
}

// The flyout opens right of its row when 210 px fit before the window's edge, else left of it,
// and stays inside the window vertically.
export function flyoutPosition(row: { top: number; left: number; right: number }, window: { width: number; height: number }, emulators: number) {
  const width = 210;
  const height = 40 + 30 * emulators;
  const left = row.right + width <= window.width - 8 ? row.right : row.left - width;
  const top = Math.max(8, Math.min(row.top, window.height - height - 8));
  return { top, left };
}
