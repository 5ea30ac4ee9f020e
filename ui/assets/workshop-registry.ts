// Each workshop's view and file format, imported the first time they are needed so that
// the workbench's start pays nothing for the graphics and music tools. A workshop joins the
// host by adding its lines here.
import type { FormatLoader, WorkshopRegistry } from './frame/workshop-contract';
import type { WorkshopKey } from './frame/workshops';

export const WORKSHOP_LOADERS: WorkshopRegistry = {
  shapes: () => import('./shapes/ShapesWorkshop'),
};

/** How the host reads and creates each workshop's files. */
export const WORKSHOP_FORMATS: Partial<Record<WorkshopKey, FormatLoader>> = {
  shapes: () => import('./shapes/shapes-format').then((module) => module.shapesFormat),
};
