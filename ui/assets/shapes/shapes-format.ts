// The shape set as the host reads, creates and writes it.
import type { AssetFormat } from '../frame/workshop-contract';
import { newShapeSet, parseShapeSet, roleForFileName, serialiseShapeSet, type ShapeSet } from './shapes-model';

export const shapesFormat: AssetFormat<ShapeSet> = {
  parse: (text) => parseShapeSet(text),
  serialise: (set) => serialiseShapeSet(set),
  fresh: (fileName) => newShapeSet(roleForFileName(fileName)),
};
