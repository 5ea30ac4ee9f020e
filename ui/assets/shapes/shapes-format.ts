// The shape set as the host reads and creates it.
import type { AssetFormat } from '../frame/workshop-contract';
import { newShapeSet, parseShapeSet, roleForFileName, type ShapeSet } from './shapes-model';

export const shapesFormat: AssetFormat<ShapeSet> = {
  parse: (text) => parseShapeSet(text),
  fresh: (fileName) => newShapeSet(roleForFileName(fileName)),
};
